"""The running game as a whole, in a real window under Xvfb, beside a floor:
zorvo_floor, which opens the same window, plays the same track and sleeps the
same 16 ms a pass but draws nothing. Game and floor run by turns in the same
Xvfb, scene by scene (at rest at scale 1 and 2, with the overlay open,
rolling, with the window hidden), each under GNU time, on classic SDL and on
sdl12-compat; the figure of a scene is the ratio of the game's processor
seconds per second to the floor's in the steady part of their runs. Also
peak memory, and the time from start to the first frame on the screen.

    whole_process.py --binary ZORVO --floor ZORVO_FLOOR --source-dir REPO
                     [--seconds 10] [--settle 3] [--rounds 2] [--starts 5]
                     [--compat-lib DIR [--compat-only]] --out RESULTS.json

--compat-lib names the folder of sdl12-compat's libSDL-1.2.so.0; both
programs run on it through LD_LIBRARY_PATH. Without it the sdl12-compat runs
are left out; with --compat-only the others are.

Each run is ended with SIGTERM (a window close to SDL) so that time reports
on a whole run. Music plays through SDL's dummy audio driver: the decoding
costs what it costs on a real device, the sound goes nowhere.
"""

import argparse
import glob
import json
import math
import os
import sys
import tempfile
import time

SECONDS = 10           # length of the steady part of each run
SETTLE_SECONDS = 3     # from the scene's set-up to the steady part of a run
ROUNDS = 2             # game and floor runs of each scene, by turns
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
    """Processor seconds that every thread of the process has run, to the
    nanosecond: the floor uses a few milliseconds a second, below the clock
    ticks of /proc/PID/stat."""
    total = 0
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def screen_size(screen):
    width, height = screen.split("x")[:2]
    return int(width), int(height)


def measured_run(harness, xserver, screen, binary, args, seconds, settle, scene, env):
    """One run under GNU time in xserver: scene(game, screen) sets it up once the
    window shows, then after `settle` seconds its steady part of `seconds`
    is measured. Returns the run's figures."""
    report = tempfile.NamedTemporaryFile(prefix="zorvo-time-", suffix=".txt", delete=False)
    report.close()
    wrapper = ["/usr/bin/time", "-v", "-o", report.name]
    try:
        with harness.Game(binary=binary, wrapper=wrapper, wrapper_forks=True, xserver=xserver,
                          env=env, args=args) as game:
            pid = game.pid
            game.wait_for_window()
            library = game.sdl_library()
            scene(game, screen)
            # The body falls to rest and the overlay slides in first.
            time.sleep(settle)
            steady_from = (time.monotonic(), process_seconds(pid))
            while time.monotonic() - steady_from[0] < seconds:
                if not game.is_running():
                    raise RuntimeError("%s ended early:\n%s" % (binary, game.stderr_text()))
                time.sleep(0.1)
            steady_to = (time.monotonic(), process_seconds(pid))
            status = game.terminate()
            if status != 0:
                raise RuntimeError("%s exited with %d:\n%s" % (binary, status, game.stderr_text()))
        fields = time_fields(report.name)
    finally:
        os.unlink(report.name)
    user = float(fields["User time (seconds)"])
    system = float(fields["System time (seconds)"])
    wall = clock_seconds(fields["Elapsed (wall clock) time (h:mm:ss or m:ss)"])
    return {
        "sdl_library": library,
        "steady_cpu_s": steady_to[1] - steady_from[1],
        "steady_s": steady_to[0] - steady_from[0],
        "user_s": user,
        "system_s": system,
        "wall_s": wall,
        "peak_rss_kib": int(fields["Maximum resident set size (kbytes)"]),
    }


# Each scene's set-up takes the game (or the floor) and the Xvfb's screen.

def pointer_outside(game, screen):
    # In the screen's far corner, beyond the window at every scale: the
    # pointer over the frame is drawn, and here only the frame at rest is.
    width, height = screen_size(screen)
    game.mouse_move_screen(width - 1, height - 1)


def at_rest(game, screen):
    # Moving once dismisses the controls line; the body then settles.
    game.press("Right")
    pointer_outside(game, screen)


def rolling(game, screen):
    # Both held to the end, so that the picture changes every pass: Right
    # alone leaves the body pressed against level 1's first step within a
    # second, at rest. With the jump held it bounces on over the steps, and
    # then against a wall it cannot clear. The pointer stays over the window,
    # which holds the keyboard while no window manager runs.
    game.key_down("Right")
    game.key_down("space")


def overlay_open(game, screen):
    # Its clock shows the seconds, so the picture changes once a second.
    at_rest(game, screen)
    game.press("Escape")
    pointer_outside(game, screen)


def hidden(game, screen):
    # What minimising does to the window, without a window manager to ask.
    game._x("xdotool", "windowunmap", "--sync", str(game.window))


def still(game, screen):
    pass


# name, the game's set-up, the floor's, screen, scale; the floor has no
# scenes of its own, only the window and the pointer.
SCENES = [("at_rest", at_rest, pointer_outside, "SCREEN", 1),
          ("at_rest_scale_2", at_rest, pointer_outside, "FULL_HD", 2),
          ("overlay_open", overlay_open, pointer_outside, "SCREEN", 1),
          ("rolling", rolling, still, "SCREEN", 1),
          ("hidden", hidden, hidden, "SCREEN", 1)]
# Scale 2 on sdl12-compat is its scale 1 over again: the window is the
# library's, the scaling the game's.
COMPAT_SCENES = ["at_rest", "overlay_open", "rolling", "hidden"]


def per_second(runs):
    return sum(r["steady_cpu_s"] for r in runs) / sum(r["steady_s"] for r in runs)


def measured_scene(harness, args, scene, floor_scene, screen, scale, env):
    """The game and the floor by turns, args.rounds times each, in one Xvfb."""
    game_runs, floor_runs = [], []
    xserver = harness.XServer(screen)
    try:
        for _ in range(args.rounds):
            for runs, binary, run_args, setup in (
                    (game_runs, args.binary, ["--scale", str(scale)], scene),
                    (floor_runs, args.floor, ["--scale", str(scale)], floor_scene)):
                runs.append(measured_run(harness, xserver, screen, binary, run_args, args.seconds,
                                         args.settle, setup, env))
    finally:
        xserver.stop()
    game, floor = per_second(game_runs), per_second(floor_runs)
    return {"game_cpu_per_s": game, "floor_cpu_per_s": floor,
            "ratio": game / floor if floor > 0 else math.inf,
            "game_runs": game_runs, "floor_runs": floor_runs}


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
    parser.add_argument("--floor", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--seconds", type=float, default=SECONDS)
    parser.add_argument("--settle", type=float, default=SETTLE_SECONDS)
    parser.add_argument("--rounds", type=int, default=ROUNDS)
    parser.add_argument("--starts", type=int, default=STARTS)
    parser.add_argument("--compat-lib")
    parser.add_argument("--compat-only", action="store_true")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if args.compat_only and not args.compat_lib:
        parser.error("--compat-only needs --compat-lib")

    harness = load_harness(args.source_dir)
    harness.SOURCE_DIR = os.path.abspath(args.source_dir)
    args.binary = os.path.abspath(args.binary)
    args.floor = os.path.abspath(args.floor)

    runs = []
    if not args.compat_only:
        runs += [(name, scene, floor, screen, scale, {})
                 for name, scene, floor, screen, scale in SCENES]
    if args.compat_lib:
        compat = {"LD_LIBRARY_PATH": os.path.abspath(args.compat_lib)}
        runs += [(name + "_compat", scene, floor, screen, scale, compat)
                 for name, scene, floor, screen, scale in SCENES if name in COMPAT_SCENES]
    results = {"seconds": args.seconds, "settle": args.settle, "rounds": args.rounds,
               "load_before": os.getloadavg(),
               "scenes": [name for name, *_ in runs]}
    for name, scene, floor, screen, scale, env in runs:
        print("whole process: %s, %d x (game, floor) of %g s" % (name.replace("_", " "), args.rounds,
                                                                args.seconds), flush=True)
        results[name] = r = measured_scene(harness, args, scene, floor, getattr(harness, screen), scale, env)
        print("    game %.4f, floor %.4f processor s/s: ratio %.2f"
              % (r["game_cpu_per_s"], r["floor_cpu_per_s"], r["ratio"]), flush=True)
    results["load_after"] = os.getloadavg()
    mapped, framed = [], []
    for i in range(args.starts):
        m, f = first_frame(harness, args.binary)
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
