"""The running game as a whole, in a real window under an Xvfb of its own:
processor time per second of play, in the steady part of a 20-second run
after the scene has settled, and peak memory, over a 20-second run at
rest, while rolling, with the overlay open and with the window hidden, each
under GNU time, on classic SDL and on sdl12-compat; at rest also at scale 2
on a 1920 x 1080 screen; and the time from start to the first frame on the
screen.

    whole_process.py --binary ZORVO --source-dir REPO [--seconds 20]
                     [--starts 5] [--compat-lib DIR] --out RESULTS.json

--compat-lib names the folder of sdl12-compat's libSDL-1.2.so.0; the game
runs on it through LD_LIBRARY_PATH. Without it the sdl12-compat runs are
left out.

The game runs as a child of /usr/bin/time, which writes its report to a
file; the game is ended with SIGTERM (a window close to SDL) so that time
reports on a whole run. Music plays through SDL's dummy audio driver: the
decoding costs what it costs on a real device, the sound goes nowhere.
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

SECONDS = 20           # length of each measured run
SETTLE_SECONDS = 3     # from the scene's set-up to the steady part of a run
STARTS = 5             # start-ups timed to the first frame
FIRST_FRAME_TIMEOUT = 30
POLL = 0.005           # seconds between two looks for the window


def load_harness(source_dir):
    sys.path.insert(0, os.path.join(source_dir, "tests", "e2e"))
    import harness  # noqa: E402
    return harness


def time_fields(path):
    """The 'name: value' lines of GNU time's verbose report."""
    fields = {}
    with open(path) as f:
        for line in f:
            name, sep, value = line.strip().rpartition(": ")
            if sep:
                fields[name] = value
    return fields


def clock_seconds(text):
    """Seconds from GNU time's elapsed wall clock, [h:]mm:ss.ss."""
    seconds = 0.0
    for part in text.split(":"):
        seconds = seconds * 60 + float(part)
    return seconds


def process_seconds(pid):
    """Processor seconds (user and system, every thread) the game has used."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def game_pid(time_pid, deadline):
    """The game: the only child of the time process."""
    children = "/proc/%d/task/%d/children" % (time_pid, time_pid)
    while time.monotonic() < deadline:
        try:
            with open(children) as f:
                pids = f.read().split()
            if pids:
                return int(pids[0])
        except OSError:
            pass
        time.sleep(POLL)
    raise RuntimeError("the game did not start under time")


def measured_run(harness, binary, seconds, scene, screen, env):
    """One run of `seconds` under GNU time on an Xvfb of the given screen;
    scene(game) sets it up once the window shows. Returns the figures of
    time's report."""
    report = tempfile.NamedTemporaryFile(prefix="zorvo-time-", suffix=".txt", delete=False)
    report.close()
    wrapper = ["/usr/bin/time", "-v", "-o", report.name]
    try:
        with harness.Game(binary=binary, wrapper=wrapper, screen=screen, env=env) as game:
            started = time.monotonic()
            pid = game_pid(game.proc.pid, started + 10)
            game.wait_for_window()
            scene(game)
            # The body falls to rest and the overlay slides in first.
            time.sleep(SETTLE_SECONDS)
            steady_from = (time.monotonic(), process_seconds(pid))
            while time.monotonic() - started < seconds:
                if not game.is_running():
                    raise RuntimeError("the game ended early:\n" + game.stderr_text())
                time.sleep(0.1)
            steady_to = (time.monotonic(), process_seconds(pid))
            os.kill(pid, signal.SIGTERM)
            status = game.wait_exit()
            if status != 0:
                raise RuntimeError("the game exited with %d:\n%s" % (status, game.stderr_text()))
        fields = time_fields(report.name)
    finally:
        os.unlink(report.name)
    user = float(fields["User time (seconds)"])
    system = float(fields["System time (seconds)"])
    wall = clock_seconds(fields["Elapsed (wall clock) time (h:mm:ss or m:ss)"])
    return {
        "steady_cpu_per_s": (steady_to[1] - steady_from[1]) / (steady_to[0] - steady_from[0]),
        "steady_s": steady_to[0] - steady_from[0],
        "user_s": user,
        "system_s": system,
        "wall_s": wall,
        "cpu_per_s": (user + system) / wall,
        "peak_rss_kib": int(fields["Maximum resident set size (kbytes)"]),
    }


def at_rest(game):
    pass


def rolling(game):
    # Held to the end: the body rolls right through the levels and stays
    # pressed against the last screen's edge.
    game.key_down("Right")


def overlay_open(game):
    # Its clock shows the seconds, so the picture changes once a second.
    game.press("Escape")


def hidden(game):
    # What minimising does to the window, without a window manager to ask.
    game._x("xdotool", "windowunmap", "--sync", str(game.window))


def first_frame(harness, binary):
    """Seconds from the start of the process until its window is mapped, and
    until a capture shows a drawn frame (before the first flip a mapped window
    is one flat colour). The second is an upper bound: the end of the first
    capture that shows more than one colour."""
    server = harness.XServer()
    try:
        with harness.Game(binary=binary, xserver=server) as game:
            started = time.monotonic()
            deadline = started + FIRST_FRAME_TIMEOUT
            mapped = None
            while time.monotonic() < deadline:
                window = game._find_window()
                if window is not None:
                    mapped = mapped or time.monotonic() - started
                    game.window = window
                    shot = game.capture()
                    colours = set(shot.data[i:i + 3] for i in range(0, len(shot.data), 3 * 97))
                    if len(colours) > 1:
                        return mapped, time.monotonic() - started
                time.sleep(POLL)
            raise RuntimeError("no frame within %d s" % FIRST_FRAME_TIMEOUT)
    finally:
        server.stop()


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    if len(ordered) % 2:
        return ordered[middle]
    return (ordered[middle - 1] + ordered[middle]) / 2


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--seconds", type=float, default=SECONDS)
    parser.add_argument("--starts", type=int, default=STARTS)
    parser.add_argument("--compat-lib")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    harness = load_harness(args.source_dir)
    harness.SOURCE_DIR = os.path.abspath(args.source_dir)
    binary = os.path.abspath(args.binary)

    classic = {}
    compat = {"LD_LIBRARY_PATH": os.path.abspath(args.compat_lib)} if args.compat_lib else None
    runs = [("at_rest", at_rest, harness.SCREEN, classic),
            ("at_rest_scale_2", at_rest, harness.FULL_HD, classic),
            ("rolling", rolling, harness.SCREEN, classic),
            ("overlay_open", overlay_open, harness.SCREEN, classic),
            ("hidden", hidden, harness.SCREEN, classic)]
    if compat is not None:
        runs += [("at_rest_compat", at_rest, harness.SCREEN, compat),
                 ("rolling_compat", rolling, harness.SCREEN, compat),
                 ("overlay_open_compat", overlay_open, harness.SCREEN, compat),
                 ("hidden_compat", hidden, harness.SCREEN, compat)]
    results = {"seconds": args.seconds, "load_before": os.getloadavg()}
    for name, scene, screen, env in runs:
        print("whole process: %s, %g s" % (name.replace("_", " "), args.seconds), flush=True)
        results[name] = measured_run(harness, binary, args.seconds, scene, screen, env)
    results["load_after"] = os.getloadavg()
    mapped, framed = [], []
    for i in range(args.starts):
        m, f = first_frame(harness, binary)
        mapped.append(m)
        framed.append(f)
    print("whole process: first frame after %s s" % ", ".join("%.3f" % s for s in framed), flush=True)
    results["window_mapped_s"] = mapped
    results["first_frame_s"] = framed
    results["window_mapped_median_s"] = median(mapped)
    results["first_frame_median_s"] = median(framed)
    with open(args.out, "w") as f:
        json.dump(results, f, indent=2)


if __name__ == "__main__":
    main()
