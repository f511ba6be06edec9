"""Drives the built game in a real X window, under an Xvfb of its own.

Each test file is a unittest module that ends with ``harness.main()``; CTest
runs it as ``python3 test_x.py --binary <zorvo> --source-dir <repo>``.

    from harness import Game, wait_until

    with Game() as game:                 # own Xvfb, own working folder
        game.wait_for_window()           # window id; fails if the game died
        game.press("Right", hold=0.5)    # keydown, hold, keyup
        game.key_down("space"); game.key_up("space")
        game.mouse_move(320, 240)        # window pixels
        game.click(100, 400)             # button 1, held over several frames
        shot = game.capture()            # Image of the window
        shot.pixel(10, 10)               # (r, g, b)
        shot.bounds(lambda r, g, b: r < 50)  # box of the matching pixels
        status = game.terminate()        # SIGTERM, then the exit status

Game(...) options:
    binary      the zorvo executable (default: --binary from the command line)
    workdir     the game's working folder; by default a fresh temporary
                folder with Media linked to the repository's Media
    media       with the default workdir: True links Media, False leaves it
                out, a path links that folder as Media
    env         extra environment; a value of None removes the variable.
                DISPLAY always points at the harness's Xvfb (unless env
                sets it), SDL_AUDIODRIVER defaults to "dummy"
    xserver     an XServer to share; by default the Game starts and stops
                its own
    wrapper     a command put in front of the binary, e.g. one that drops
                privileges or changes signal dispositions; it must exec the
                game so that the process stays the same, unless
    wrapper_forks
                is true: the wrapper (e.g. /usr/bin/time) runs the game as
                its only child, and game.pid, the passes and SIGTERM follow
                that child instead of the wrapper

    args        command-line options for the game
    screen      the size of the harness's own Xvfb, e.g. FULL_HD; the
                default SCREEN (1024 x 768) gives a 640 x 480 window

Other calls: game.window_name(), game.window_size(), game.window_geometry(),
game.pointer(), game.mouse_move_screen(x, y),
game.pid, game.is_running(), game.wait_exit(timeout), game.exit_status,
game.sdl_library(), game.stderr_text(), game.loop_wakeups(), game.sleeps(),
game.wait_passes(n), game.wait_for_still_picture(part), game.capture_screen(),
game.workdir, game.display.
run_game(env, timeout) runs the game to its end without a window
and returns (status, stdout, stderr).

Timing: the game reads its input once per pass (16 ms or more) and applies
a press and a release that arrive in the same pass as no press at all, so
every press and click is held for at least HOLD_MIN seconds and until
passes of the game have gone by (wait_passes), however slow they are.
Waiting for a state is always a poll with a deadline (wait_until); the only
fixed sleeps are those holds. Xvfb runs with key auto-repeat off, so a held
key sends exactly one press and one release.
"""

import argparse
import array
import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import game_facts

HOLD_MIN = 0.05       # seconds: three passes of the game's loop
HOLD_DEFAULT = 0.1    # seconds a press lasts at least
SURE_PASSES = 3       # passes after which an input has surely been read
WINDOW_TIMEOUT = 20   # seconds to wait for the window (sanitized builds start slowly)
EXIT_TIMEOUT = 10     # seconds to wait for the game to end after SIGTERM
POLL_INTERVAL = 0.02  # seconds between two looks at a polled state
SCREEN = "1024x768x24"
FULL_HD = "1920x1080x24"
# Voluntary switches of the game's main thread that one pass of its loop may
# make: the sleep that fills its 16 ms slot, and, in a pass that presents a
# frame, the waits for the display (once on classic SDL, a few times for
# sdl12-compat's renderer threads).
PASS_SLEEPS = 5
WINDOW_NAME = "Zorvo"

# Filled in by main() from the command line that CTest passes.
BINARY = os.environ.get("ZORVO_BINARY", "")
SOURCE_DIR = os.environ.get(
    "ZORVO_SOURCE_DIR",
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def _die_with_parent():
    # Runs in the child before exec: the kernel ends the child when the test
    # process ends, so a test killed on a timeout leaves no Xvfb or game behind.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


class HarnessError(AssertionError):
    """A state the harness waited for did not come in time."""


def loudest_recent(path, recent_bytes=8192):
    """The largest 16-bit sample of the last buffers SDL's disk writer wrote
    (two of 4096 bytes by default). The writer paces itself, not by the
    clock, so callers wait for a sound, never time it."""
    with open(path, "rb") as f:
        f.seek(0, os.SEEK_END)
        size = f.tell()
        take = min(size, recent_bytes) & ~3
        f.seek(size - take)
        samples = array.array("h", f.read(take))
    return max((abs(s) for s in samples), default=0)


def loudest_since(path, start=0):
    """The largest 16-bit sample SDL's disk writer wrote from byte `start` on,
    0 for silence or nothing written yet."""
    with open(path, "rb") as f:
        f.seek(start)
        data = f.read()
    samples = array.array("h", data[:len(data) & ~1])
    return max((abs(s) for s in samples), default=0)


def wait_until(predicate, timeout, what="condition", interval=POLL_INTERVAL):
    """Polls predicate until it returns a true value, which is returned.
    Raises HarnessError naming `what` once `timeout` seconds have passed."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise HarnessError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


class XServer:
    """An Xvfb on the first free display, chosen by the server itself."""

    def __init__(self, screen=SCREEN, timeout=10):
        self.log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        try:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                 "-nolisten", "tcp", "-noreset", "-r"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=self.log,
                preexec_fn=_die_with_parent)
        finally:
            os.close(write_end)
        try:
            self.display = ":" + self._read_display(read_end, timeout)
        except Exception:
            self.stop()
            raise
        finally:
            os.close(read_end)

    def _read_display(self, fd, timeout):
        deadline = time.monotonic() + timeout
        data = b""
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or self.proc.poll() is not None:
                raise HarnessError("Xvfb did not start: " + self.log_text())
            ready, _, _ = select.select([fd], [], [], min(left, 0.5))
            if ready:
                chunk = os.read(fd, 64)
                if not chunk:
                    raise HarnessError("Xvfb closed its display pipe: " + self.log_text())
                data += chunk
        return data.decode().strip()

    def log_text(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class Image:
    """A captured window: width, height and rows of packed RGB bytes."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    def pixel(self, x, y):
        """(r, g, b) at window pixel (x, y)."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError("pixel (%d, %d) outside %dx%d" % (x, y, self.width, self.height))
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def differs(self, other):
        return (self.width, self.height, self.data) != (other.width, other.height, other.data)

    def count(self, predicate, box=None):
        """How many pixels of box (x, y, w, h; default the whole image) satisfy
        predicate(r, g, b)."""
        x0, y0, w, h = box or (0, 0, self.width, self.height)
        total = 0
        for y in range(y0, y0 + h):
            row = self.data[(y * self.width + x0) * 3:(y * self.width + x0 + w) * 3]
            for i in range(0, len(row), 3):
                if predicate(row[i], row[i + 1], row[i + 2]):
                    total += 1
        return total

    def bounds(self, predicate):
        """(left, top, right, bottom), inclusive, of the pixels that satisfy
        predicate(r, g, b), or None when none does."""
        left = top = right = bottom = None
        for y in range(self.height):
            row = self.data[y * self.width * 3:(y + 1) * self.width * 3]
            xs = [i // 3 for i in range(0, len(row), 3)
                  if predicate(row[i], row[i + 1], row[i + 2])]
            if xs:
                top = y if top is None else top
                bottom = y
                left = xs[0] if left is None else min(left, xs[0])
                right = xs[-1] if right is None else max(right, xs[-1])
        return None if top is None else (left, top, right, bottom)

    def save_ppm(self, path):
        """Writes the image as a binary PPM, handy when a test fails."""
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height))
            f.write(self.data)


def parse_ppm(blob):
    """Decodes a binary PPM (P6) of maxval 255 or 65535 into an Image."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while blob[pos:pos + 1].isspace():
            pos += 1
        if blob[pos:pos + 1] == b"#":
            pos = blob.index(b"\n", pos) + 1
            continue
        start = pos
        while not blob[pos:pos + 1].isspace():
            pos += 1
        fields.append(blob[start:pos])
    if fields[0] != b"P6":
        raise ValueError("not a binary PPM")
    width, height, maxval = (int(v) for v in fields[1:])
    body = blob[pos + 1:]
    if maxval == 255:
        data = bytes(body[:width * height * 3])
    elif maxval == 65535:
        data = bytes(body[0:width * height * 6:2])  # high bytes
    else:
        data = bytes(v * 255 // maxval for v in body[:width * height * 3])
    if len(data) != width * height * 3:
        raise ValueError("PPM shorter than its header says")
    return Image(width, height, data)


def game_environment(display, env):
    """The game's environment: this process's, pointed at `display`, without
    the headless drivers that the unit tests use, plus `env`."""
    full = dict(os.environ)
    full.pop("SDL_VIDEODRIVER", None)
    full["SDL_AUDIODRIVER"] = "dummy"
    if display is not None:
        full["DISPLAY"] = display
    else:
        full.pop("DISPLAY", None)
    for key, value in (env or {}).items():
        if value is None:
            full.pop(key, None)
        else:
            full[key] = value
    return full


def run_game(env=None, timeout=EXIT_TIMEOUT, cwd=None, binary=None, args=()):
    """Runs the game with no X server of the harness's own and waits for its
    end: for start-ups that must fail, and for options that end the game
    before it opens a window. Returns (status, stdout, stderr)."""
    proc = subprocess.run(
        [binary or BINARY] + list(args), cwd=cwd or SOURCE_DIR, env=game_environment(None, env),
        stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
    return proc.returncode, proc.stdout.decode(errors="replace"), proc.stderr.decode(errors="replace")


class Game:
    """The game running in a window of an Xvfb; see the module's docstring."""

    def __init__(self, binary=None, workdir=None, env=None, media=True, xserver=None,
                 wrapper=None, args=(), screen=SCREEN, wrapper_forks=False):
        self.binary = os.path.abspath(binary or BINARY)
        if not os.access(self.binary, os.X_OK):
            raise HarnessError("no game binary at %r (pass --binary)" % self.binary)
        self.scratch = tempfile.mkdtemp(prefix="zorvo-e2e-")
        self.owns_xserver = xserver is None
        self.xserver = None
        self.proc = None
        self.window = None
        self.wrapper_forks = wrapper_forks
        self._pid = None
        try:
            if workdir is None:
                workdir = os.path.join(self.scratch, "work")
                os.mkdir(workdir)
                if media is True:
                    media = os.path.join(SOURCE_DIR, "Media")
                if media:
                    os.symlink(os.path.abspath(media), os.path.join(workdir, "Media"))
            self.workdir = workdir
            self.xserver = xserver or XServer(screen)
            self.display = self.xserver.display
            self.env = game_environment(self.display, env)
            self.stdout = open(os.path.join(self.scratch, "stdout.txt"), "wb")
            self.stderr = open(os.path.join(self.scratch, "stderr.txt"), "wb")
            self.proc = subprocess.Popen(
                list(wrapper or []) + [self.binary] + list(args), cwd=self.workdir, env=self.env,
                stdin=subprocess.DEVNULL, stdout=self.stdout, stderr=self.stderr,
                preexec_fn=_die_with_parent)
        except Exception:
            self.close()
            raise

    # --- running state -------------------------------------------------

    @property
    def pid(self):
        """The game's process id: the wrapper's child once it has become the
        game, when the wrapper forks; the started process otherwise."""
        if self._pid is None:
            self._pid = self.proc.pid if not self.wrapper_forks else wait_until(
                self._forked_game, WINDOW_TIMEOUT, "the game under %s" % self.proc.args[0])
        return self._pid

    def _forked_game(self):
        # Until the child has exec'ed the game it is still a copy of the
        # wrapper, whose passes and signals are not the game's.
        if not self.is_running():
            raise HarnessError("the wrapper ended with status %s:\n%s"
                               % (self.exit_status, self.stderr_text()))
        try:
            with open("/proc/%d/task/%d/children" % (self.proc.pid, self.proc.pid)) as f:
                children = [int(p) for p in f.read().split()]
            for child in children:
                if os.path.realpath("/proc/%d/exe" % child) == os.path.realpath(self.binary):
                    return child
        except OSError:
            pass
        return None

    def is_running(self):
        return self.proc.poll() is None

    @property
    def exit_status(self):
        """The exit status, or None while the game runs."""
        return self.proc.poll()

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        """Waits for the game to end and returns its exit status."""
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError("the game did not end within %.1f s" % timeout) from None

    def terminate(self, timeout=EXIT_TIMEOUT):
        """Sends SIGTERM, which SDL turns into a window-close request, and
        returns the exit status (a forking wrapper's, which it takes from
        the game)."""
        if self.is_running():
            os.kill(self.pid, signal.SIGTERM)
        return self.wait_exit(timeout)

    def sdl_library(self):
        """The real path of the SDL 1.2 library the game has loaded."""
        with open("/proc/%d/maps" % self.pid) as f:
            for line in f:
                path = line.split(None, 5)[-1].strip()
                if os.path.basename(path).startswith("libSDL-1.2.so"):
                    return os.path.realpath(path)
        raise HarnessError("no libSDL-1.2 in the game's memory map")

    def stderr_text(self):
        self.stderr.flush()
        with open(self.stderr.name, "rb") as f:
            return f.read().decode(errors="replace")

    def loop_wakeups(self):
        """Context switches of the game's main thread so far. The loop sleeps
        out every pass and waits for the X server at every flip, so while it
        runs this grows by at least one per pass."""
        with open("/proc/%d/status" % self.pid) as f:
            total = 0
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
            return total

    def sleeps(self):
        """Voluntary context switches of the game's main thread so far. Every
        pass of the loop sleeps out the rest of its 16 ms slot, so while the
        game runs this grows by at least one per pass that is not late, and
        by at most PASS_SLEEPS. (A pass whose picture is unchanged sends the
        display nothing, so writes to the X server do not count passes.)"""
        pid = self.pid
        with open("/proc/%d/task/%d/status" % (pid, pid)) as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches"):
                    return int(line.split()[1])
        raise HarnessError("no voluntary_ctxt_switches in /proc/%d/task/%d/status" % (pid, pid))

    def wait_passes(self, count=SURE_PASSES, timeout=EXIT_TIMEOUT, may_end=False):
        """Waits until at least `count` more passes of the loop have ended,
        counted as PASS_SLEEPS sleeps each; fails if the game ends meanwhile,
        unless may_end (an input that may end the game, such as a click on
        Exit). An input sent before the call has been read once two passes
        have ended after it, however slow they are: count 3 leaves room."""
        start = self.sleeps()

        def passed():
            if not self.is_running():
                if may_end:
                    return True
                raise HarnessError("the game ended with status %s:\n%s"
                                   % (self.exit_status, self.stderr_text()))
            return self.sleeps() - start >= count * PASS_SLEEPS
        wait_until(passed, timeout, "%d passes" % count)

    # --- X tools ---------------------------------------------------------

    def _x(self, *args, check=True):
        proc = subprocess.run(
            list(args), env=self.env, stdin=subprocess.DEVNULL,
            capture_output=True, timeout=EXIT_TIMEOUT)
        if check and proc.returncode != 0:
            raise HarnessError("%s failed (%d): %s" % (
                " ".join(args), proc.returncode, proc.stderr.decode(errors="replace").strip()))
        return proc

    def _find_window(self):
        if not self.is_running():
            raise HarnessError("the game ended with status %d before its window showed:\n%s"
                               % (self.proc.returncode, self.stderr_text()))
        found = self._x("xdotool", "search", "--onlyvisible", "--name",
                        "^%s$" % WINDOW_NAME, check=False)
        ids = found.stdout.split()
        return int(ids[0]) if ids else None

    def wait_for_window(self, timeout=WINDOW_TIMEOUT):
        """Waits until the game's window is mapped and returns its id."""
        self.window = wait_until(self._find_window, timeout, "the window named %r" % WINDOW_NAME)
        return self.window

    def _window(self):
        if self.window is None:
            self.wait_for_window()
        return str(self.window)

    def window_name(self):
        return self._x("xdotool", "getwindowname", self._window()).stdout.decode().strip()

    def window_geometry(self):
        """(x, y, width, height) of the window on the screen."""
        info = self._x("xwininfo", "-id", self._window()).stdout.decode()
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return tuple(int(fields[name]) for name in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def window_size(self):
        """(width, height) of the window as the X server reports it."""
        info = self._x("xwininfo", "-id", self._window()).stdout.decode()
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return int(fields["Width"]), int(fields["Height"])

    # --- input -------------------------------------------------------------

    def pointer(self):
        """(x, y) of the pointer in window pixels."""
        out = self._x("xdotool", "getmouselocation", "--shell").stdout.decode()
        values = dict(line.split("=", 1) for line in out.split())
        geometry = self._x("xdotool", "getwindowgeometry", "--shell", self._window()).stdout.decode()
        origin = dict(line.split("=", 1) for line in geometry.split())
        return int(values["X"]) - int(origin["X"]), int(values["Y"]) - int(origin["Y"])

    def mouse_move(self, x, y):
        """Moves the pointer to window pixel (x, y) and waits until it is there."""
        self._x("xdotool", "mousemove", "--window", self._window(), str(x), str(y))
        wait_until(lambda: self.pointer() == (x, y), EXIT_TIMEOUT, "the pointer at (%d, %d)" % (x, y))

    def mouse_move_screen(self, x, y):
        """Moves the pointer to screen pixel (x, y), wherever the window is.
        The move is sent again until it holds: a game leaving fullscreen on
        sdl12-compat may still warp the pointer back once its grab ends."""
        def there():
            self._x("xdotool", "mousemove", str(x), str(y))
            out = self._x("xdotool", "getmouselocation", "--shell").stdout.decode()
            values = dict(line.split("=", 1) for line in out.split())
            return (int(values["X"]), int(values["Y"])) == (x, y)
        wait_until(there, EXIT_TIMEOUT, "the pointer at screen pixel (%d, %d)" % (x, y))

    def _focus(self):
        # Without a window manager the keyboard follows the pointer, so keys
        # reach the window only while the pointer is over it.
        x, y = self.pointer()
        width, height = self.window_size()
        if not (0 <= x < width and 0 <= y < height):
            self.mouse_move(width // 2, height // 2)

    def key_down(self, key):
        """Presses key (an X keysym name: Left, Right, a, d, space, Escape)."""
        self._focus()
        self._x("xdotool", "keydown", key)

    def key_up(self, key):
        self._focus()
        self._x("xdotool", "keyup", key)

    def press(self, key, hold=HOLD_DEFAULT):
        """Holds key for `hold` seconds (at least HOLD_MIN) and until the game
        has surely read it, then releases it."""
        self.key_down(key)
        time.sleep(max(hold, HOLD_MIN))
        self.wait_passes(may_end=True)
        self.key_up(key)

    def mouse_down(self, button=1):
        self._x("xdotool", "mousedown", str(button))

    def mouse_up(self, button=1):
        self._x("xdotool", "mouseup", str(button))

    def click(self, x, y, button=1, hold=HOLD_DEFAULT):
        """Moves to window pixel (x, y) and clicks, holding the button for
        `hold` seconds (at least HOLD_MIN) and until the game has surely
        read it."""
        self.mouse_move(x, y)
        self.mouse_down(button)
        time.sleep(max(hold, HOLD_MIN))
        self.wait_passes(may_end=True)
        self.mouse_up(button)

    # --- output ------------------------------------------------------------

    def capture(self):
        """The window's current content as an Image."""
        shot = self._x("import", "-silent", "-window", self._window(), "-depth", "8", "ppm:-")
        return parse_ppm(shot.stdout)

    def capture_screen(self):
        """The whole screen of the X server as an Image: what a player sees,
        fullscreen included."""
        shot = self._x("import", "-silent", "-window", "root", "-depth", "8", "ppm:-")
        return parse_ppm(shot.stdout)

    def wait_for_still_picture(self, part=None, timeout=EXIT_TIMEOUT, what="a still picture"):
        """Captures until two captures with passes of the game between them
        agree (in part(image), when given) and returns the later one. Two
        captures alike prove nothing without a pass between them: on a busy
        machine a sliding picture can hold still that long."""
        part = part or (lambda shot: shot.data)

        def look():
            first = self.capture()
            self.wait_passes(timeout=timeout)
            second = self.capture()
            return second if part(second) == part(first) else None
        return wait_until(look, timeout, what)

    def rest_and_overlay(self, pointer_at, timeout=EXIT_TIMEOUT):
        """Level 1 with the body at rest and the pointer at pointer_at, then
        the overlay fully shown after Escape: the two still pictures that the
        frame comparisons across libraries and targets hold against each
        other. The overlay's clock is still only under a fixed calendar."""
        body = (game_facts.bodyGrey,) * 3
        self.mouse_move(*pointer_at)
        rest = wait_until(lambda: (lambda s: s if s.bounds(lambda r, g, b: (r, g, b) == body) else None)(
            self.wait_for_still_picture(timeout=timeout)), timeout, "the body at rest")
        self.press("Escape")
        # Shown: the picture stops changing once the slide has ended.
        overlay = wait_until(lambda: (lambda s: s if s.differs(rest) else None)(
            self.wait_for_still_picture(timeout=timeout)), timeout, "the overlay shown")
        return rest, overlay

    def wait_for_picture(self, predicate, timeout=EXIT_TIMEOUT, what="a picture"):
        """Captures until predicate(image) holds; returns that image."""
        def look():
            shot = self.capture()
            return shot if predicate(shot) else None
        return wait_until(look, timeout, what)

    # --- cleanup -------------------------------------------------------------

    def close(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for stream in ("stdout", "stderr"):
            if hasattr(self, stream):
                getattr(self, stream).close()
        if self.owns_xserver and self.xserver is not None:
            self.xserver.stop()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def main():
    """Entry point of every test file: takes --binary and --source-dir, then
    hands the rest of the command line to unittest."""
    global BINARY, SOURCE_DIR
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--binary", default=BINARY)
    parser.add_argument("--source-dir", default=SOURCE_DIR)
    known, rest = parser.parse_known_args()
    BINARY = os.path.abspath(known.binary) if known.binary else ""
    SOURCE_DIR = os.path.abspath(known.source_dir)
    unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2)
