"""Soak: the real game in a real window under seeded random input, for a
given number of minutes. scripts/soak runs it; test_soak.py runs one minute.

    soak.py --binary ZORVO --source-dir REPO MINUTES SEED [--growth-mib N]

Input, all drawn from random.Random(SEED): keys held and released (arrows,
a, d, Space, Escape and keys the game ignores), often several at once, with
Right and Space favoured so the body travels across levels; pointer moves
and clicks anywhere in the window, some aimed at the overlay's buttons. When
the game ends with status 0 (its "Exit" button), it is started again in the
same folder and counted.

The soak fails on:
- a crash or a non-zero exit: the game ended by a signal or with a status
  other than 0;
- a hang: no sleep of the game's main thread for HANG_SECONDS. Every pass
  of the game's loop sleeps out the rest of its 16 ms slot, so a loop that
  runs makes voluntary context switches (voluntary_ctxt_switches in
  /proc/PID/task/PID/status); the soak samples them every SAMPLE_SECONDS.
  (Writes to the X server would not do: a pass whose picture did not change
  sends the display nothing.) The time is the game's own: wall time less
  what its main thread spent waiting for a processor
  (/proc/PID/task/PID/schedstat), so a machine busy with other work does
  not pass for a hung game;
- memory that keeps growing: for each run of the game that lasted at least
  WARMUP_SECONDS + MIN_MEASURED_SECONDS, the median resident size (VmRSS) of
  its last END_SAMPLES samples is more than --growth-mib above the median of
  all its samples after WARMUP_SECONDS. Not judged for a game built with
  AddressSanitizer, which holds freed memory back in quarantine on purpose;
- a screenshot (screenshotN.bmp in the working folder) that is not a whole
  640 x 480 BMP. Each is checked once its size has stood still between two
  samples, or when the game has ended, and then removed, so that a long soak
  does not fill the disk; the game then reuses the freed names.

It ends with a SIGTERM to the running game, which must end with status 0.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmp  # noqa: E402
import game_facts  # noqa: E402
import harness  # noqa: E402
from harness import Game, HarnessError, XServer  # noqa: E402

HANG_SECONDS = 2.0
SAMPLE_SECONDS = 0.25
WARMUP_SECONDS = 20          # per run: level 1, the overlay's first use, X buffers
MIN_MEASURED_SECONDS = 30    # per run, after the warm-up, before growth is judged
NOTE_SECONDS = 60            # between two progress lines
END_SAMPLES = 8              # samples whose median is a run's final size
GROWTH_MIB = 8               # default allowance above the post-warm-up median
LEVEL_READ_BYTES = 32 * 1024  # a level image read shows as at least this much
WINDOW = (game_facts.frameWidth, game_facts.frameHeight)  # pixels, also the size of every screenshot
BUTTON_CENTRES = {"resume": 115, "exit": 165, "save": 215}  # pixels, overlay open
BUTTON_X = (160, 480)        # pixels, inside every button
MAX_HELD_KEYS = 3

# (weight, key, shortest hold, longest hold) in seconds
KEYS = [
    (26, "Right", 0.05, 3.0),
    (8, "Left", 0.05, 1.5),
    (6, "d", 0.05, 2.0),
    (3, "a", 0.05, 1.0),
    (18, "space", 0.05, 0.6),
    (5, "Escape", 0.05, 0.3),
    (1, "Up", 0.05, 0.5),
    (1, "Down", 0.05, 0.5),
    (1, "Return", 0.05, 0.3),
    (1, "Tab", 0.05, 0.3),
    (1, "x", 0.05, 0.3),
    (1, "q", 0.05, 0.3),
    (1, "F1", 0.05, 0.3),
    (1, "Shift_L", 0.05, 1.0),
    (1, "BackSpace", 0.05, 0.3),
]
# (weight, action)
ACTIONS = [
    (60, "key"),
    (12, "move"),
    (6, "click"),
    (2, "other_button"),
    (3, "resume"),
    (2, "save"),
    (0.2, "exit"),
    (12, "idle"),
]


class SoakFailure(AssertionError):
    pass


def pick(rng, table):
    total = sum(row[0] for row in table)
    x = rng.uniform(0, total)
    for row in table:
        x -= row[0]
        if x <= 0:
            return row
    return table[-1]


def read_fields(path):
    fields = {}
    with open(path) as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key.strip()] = value.split()
    return fields


class Run:
    """One start of the game, from its start to its end."""

    def __init__(self, game):
        self.game = game
        self.pid = game.proc.pid
        self.began = time.monotonic()
        self.rss = []           # (seconds since start, KiB)
        self.sleeps = None
        self.last_sleep = self.began
        self.sleep_schedule = (0.0, 0.0)
        self.tallied = False
        self.sleep_count = 0
        self.read_bytes = None
        self.level_reads = 0

    def sample(self):
        """Reads the game's counters; returns False once it has ended."""
        try:
            io = read_fields("/proc/%d/task/%d/io" % (self.pid, self.pid))
            status = read_fields("/proc/%d/task/%d/status" % (self.pid, self.pid))
        except (FileNotFoundError, ProcessLookupError):
            return False
        # An exiting game gives up its memory a moment before it becomes a
        # zombie; in between, its status has no VmRSS.
        if status.get("State", ["Z"])[0] in ("Z", "X") or "VmRSS" not in status:
            return False
        now = time.monotonic()
        sleeps = int(status["voluntary_ctxt_switches"][0])
        read = int(io["rchar"][0])
        if self.sleeps is None or sleeps != self.sleeps:
            if self.sleeps is not None:
                self.sleep_count += sleeps - self.sleeps
            self.sleeps = sleeps
            self.last_sleep = now
            self.sleep_schedule = self.schedule()
        else:
            running, waiting = self.schedule()
            own = now - self.last_sleep - (waiting - self.sleep_schedule[1])
            if own > HANG_SECONDS:
                raise SoakFailure("hang: the loop did not sleep for %.1f s (%.1f s of it waiting for a "
                                  "processor, %.2f s running); the main thread's stack:\n%s"
                                  % (now - self.last_sleep, waiting - self.sleep_schedule[1],
                                     running - self.sleep_schedule[0], self.stack()))
        # Only file reads count in rchar (X replies come by recvmsg), so after
        # start-up a burst of it is a level image being loaded.
        if self.read_bytes is not None and read - self.read_bytes >= LEVEL_READ_BYTES:
            self.level_reads += 1
        self.read_bytes = read
        self.rss.append((now - self.began, int(status["VmRSS"][0])))
        return True

    def schedule(self):
        """(seconds running, seconds waiting for a processor) of the main
        thread so far."""
        try:
            with open("/proc/%d/task/%d/schedstat" % (self.pid, self.pid)) as f:
                running, waiting = (int(v) / 1e9 for v in f.read().split()[:2])
        except OSError:
            return 0.0, 0.0
        return running, waiting

    def stack(self):
        """The main thread's stack from gdb, when gdb is there to ask."""
        if not shutil.which("gdb"):
            return "(no gdb to show it)"
        proc = subprocess.run(["gdb", "-p", str(self.pid), "-batch", "-nx", "-ex", "bt"],
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        frames = [line for line in proc.stdout.decode(errors="replace").splitlines()
                  if line.startswith("#")]
        return "\n".join(frames) or proc.stderr.decode(errors="replace")

    def growth(self):
        """(KiB of growth, post-warm-up median KiB) for a run long enough to
        judge, else None."""
        measured = [kib for t, kib in self.rss if t >= WARMUP_SECONDS]
        if not self.rss or self.rss[-1][0] < WARMUP_SECONDS + MIN_MEASURED_SECONDS:
            return None
        if len(measured) < 2 * END_SAMPLES:
            return None
        median = statistics.median(measured)
        return statistics.median(measured[-END_SAMPLES:]) - median, median


class Soak:
    def __init__(self, binary, source_dir, minutes, seed, growth_mib=GROWTH_MIB, log=print):
        self.binary = binary
        self.source_dir = source_dir
        self.minutes = minutes
        self.seed = seed
        self.growth_kib = growth_mib * 1024
        self.log = log
        self.rng = random.Random(seed)
        self.starts = 0
        self.exits = 0
        self.screenshots = 0
        self.actions = 0
        self.sleeps = 0
        self.level_reads = 0
        self.first_rss = None
        self.last_rss = None
        self.peak_rss = 0
        self.growths = []
        self.sanitized = None
        self.held_keys = {}     # key -> release time
        self.button_up_at = None
        self.button = None
        self.sizes = {}         # screenshot name -> size seen at the last sample
        self.work = None

    # --- input ---------------------------------------------------------------

    def x(self, *args):
        # Straight to xdotool: the harness's calls check the pointer and the
        # focus first, which triples their cost. Input to a game that has just
        # ended fails harmlessly; the sampler notices the end.
        subprocess.run(["xdotool"] + list(args), env=self.game.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=harness.EXIT_TIMEOUT)

    def release_due(self, now, everything=False):
        for key, at in list(self.held_keys.items()):
            if everything or now >= at:
                self.x("keyup", key)
                del self.held_keys[key]
        if self.button is not None and (everything or now >= self.button_up_at):
            self.x("mouseup", str(self.button))
            self.button = None

    def move(self, x, y):
        self.x("mousemove", "--window", str(self.game.window), str(x), str(y))

    def click(self, x, y, button=1):
        if self.button is not None:
            return
        self.move(x, y)
        self.x("mousedown", str(button))
        self.button = button
        self.button_up_at = time.monotonic() + self.rng.uniform(0.05, 0.25)

    def act(self):
        rng = self.rng
        _, action = pick(rng, ACTIONS)
        self.actions += 1
        if action == "key":
            _, key, shortest, longest = pick(rng, KEYS)
            if key not in self.held_keys and len(self.held_keys) < MAX_HELD_KEYS:
                self.x("keydown", key)
                self.held_keys[key] = time.monotonic() + rng.uniform(shortest, longest)
        elif action == "move":
            self.move(rng.randrange(WINDOW[0]), rng.randrange(WINDOW[1]))
        elif action == "click":
            self.click(rng.randrange(WINDOW[0]), rng.randrange(WINDOW[1]))
        elif action == "other_button":
            self.click(rng.randrange(WINDOW[0]), rng.randrange(WINDOW[1]), rng.choice((2, 3)))
        elif action in BUTTON_CENTRES:
            self.click(rng.randint(*BUTTON_X), BUTTON_CENTRES[action] + rng.randint(-15, 15))
        return rng.uniform(0.02, 0.6 if action == "idle" else 0.15)

    # --- screenshots -----------------------------------------------------------

    def check_screenshots(self, final=False):
        for name in sorted(os.listdir(self.work)):
            if not (name.startswith("screenshot") and name.endswith(".bmp")):
                continue
            path = os.path.join(self.work, name)
            size = os.path.getsize(path)
            if not final and self.sizes.get(name) != size:
                self.sizes[name] = size
                continue
            try:
                info = bmp.read_bmp_info(path)
            except bmp.BmpError as e:
                raise SoakFailure("bad screenshot: %s" % e) from None
            if (info.width, info.height) != WINDOW:
                raise SoakFailure("screenshot %s is %d x %d" % (name, info.width, info.height))
            self.screenshots += 1
            os.remove(path)
            self.sizes.pop(name, None)

    # --- runs ------------------------------------------------------------------

    def start(self):
        self.game = Game(binary=self.binary, workdir=self.work, xserver=self.xserver)
        self.starts += 1
        self.game.wait_for_window()
        self.run = Run(self.game)
        self.run.sample()
        if self.sanitized is None:
            with open("/proc/%d/maps" % self.run.pid) as f:
                self.sanitized = "libasan" in f.read()

    def tally(self):
        """Adds the current run's figures to the totals, once."""
        run = self.run
        if run is None or run.tallied:
            return
        run.tallied = True
        self.sleeps += run.sleep_count
        self.level_reads += run.level_reads
        if run.rss:
            if self.first_rss is None:
                self.first_rss = run.rss[0][1]
            self.last_rss = run.rss[-1][1]
            self.peak_rss = max(self.peak_rss, max(kib for _, kib in run.rss))

    def finish_run(self, status, by_exit):
        run = self.run
        self.tally()
        stderr = self.game.stderr_text()
        self.game.close()
        self.game = None
        if status != 0:
            how = "signal %d" % -status if status < 0 else "status %d" % status
            raise SoakFailure("the game ended by %s after %.0f s; stderr:\n%s"
                              % (how, time.monotonic() - run.began, stderr))
        if by_exit:
            self.exits += 1
        self.check_screenshots(final=True)
        growth = None if self.sanitized else run.growth()
        if growth is not None:
            self.growths.append(growth)
            grown, median = growth
            if grown > self.growth_kib:
                raise SoakFailure("memory kept growing: %.1f MiB above the median of %.1f MiB"
                                  % (grown / 1024, median / 1024))

    def main_loop(self, deadline):
        next_sample = time.monotonic()
        next_action = next_sample
        next_note = next_sample + NOTE_SECONDS
        while time.monotonic() < deadline:
            now = time.monotonic()
            self.release_due(now)
            if now >= next_note:
                rss = self.run.rss[-1][1] / 1024 if self.run.rss else 0
                self.log("soak: %.0f min in: %d starts, %d screenshots, run %d at %.1f MiB"
                         % ((now - self.began) / 60, self.starts, self.screenshots,
                            self.starts, rss))
                next_note = now + NOTE_SECONDS
            if now >= next_sample:
                if not self.run.sample():
                    self.release_due(now, everything=True)
                    self.finish_run(self.game.wait_exit(), by_exit=True)
                    self.start()
                    next_action = time.monotonic()
                else:
                    self.check_screenshots()
                next_sample = now + SAMPLE_SECONDS
            if now >= next_action:
                next_action = now + self.act()
            time.sleep(max(0.0, min(next_action, next_sample) - time.monotonic()))

    def run_soak(self):
        """Runs the soak; returns None when it passed, else the failure."""
        began = self.began = time.monotonic()
        scratch = tempfile.mkdtemp(prefix="zorvo-soak-")
        self.work = os.path.join(scratch, "work")
        os.mkdir(self.work)
        os.symlink(os.path.join(self.source_dir, "Media"), os.path.join(self.work, "Media"))
        self.game = None
        self.run = None
        failure = None
        try:
            with XServer() as self.xserver:
                try:
                    self.start()
                    self.main_loop(began + self.minutes * 60)
                    self.release_due(0, everything=True)
                    if self.run.sample():
                        self.finish_run(self.game.terminate(), by_exit=False)
                    else:
                        self.finish_run(self.game.wait_exit(), by_exit=True)
                except (SoakFailure, HarnessError) as e:
                    failure = str(e)
                finally:
                    self.tally()
                    if self.game is not None:
                        self.game.close()
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
        self.report(time.monotonic() - began, failure)
        return failure

    def report(self, seconds, failure):
        mib = lambda kib: "%.1f MiB" % (kib / 1024) if kib is not None else "-"
        worst = max((g for g, _ in self.growths), default=None)
        self.log("soak: seed %d, %.1f min, %d starts, %d exits by status 0, %d actions, "
                 "%d loop sleeps, ~%d level loads, %d screenshots checked"
                 % (self.seed, seconds / 60, self.starts, self.exits, self.actions,
                    self.sleeps, self.level_reads, self.screenshots))
        self.log("soak: memory first %s, last %s, peak %s; %s"
                 % (mib(self.first_rss), mib(self.last_rss), mib(self.peak_rss),
                    "growth not judged under AddressSanitizer" if self.sanitized else
                    "runs judged for growth %d, largest growth %s (allowed %s)"
                    % (len(self.growths), mib(worst), mib(self.growth_kib))))
        self.log("soak: %s" % ("FAILED: " + failure if failure else "passed"))


def main():
    parser = argparse.ArgumentParser(description="Random-input soak of the game.")
    parser.add_argument("minutes", type=float)
    parser.add_argument("seed", type=int)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--source-dir", default=harness.SOURCE_DIR)
    parser.add_argument("--growth-mib", type=float, default=GROWTH_MIB)
    args = parser.parse_args()
    harness.SOURCE_DIR = os.path.abspath(args.source_dir)
    soak = Soak(os.path.abspath(args.binary), harness.SOURCE_DIR, args.minutes, args.seed,
                args.growth_mib, log=lambda text: print(text, flush=True))
    return 1 if soak.run_soak() else 0


if __name__ == "__main__":
    sys.exit(main())
