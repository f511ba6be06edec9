"""Turns the benchmark results (Google Benchmark's JSON, with repetitions and
aggregates) and the whole-process figures into docs/performance.md.

    report.py BENCHMARKS.json PROCESS.json OUT.md
"""

import datetime
import json
import os
import platform
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "e2e"))
import game_facts  # noqa: E402

SHIPPED_LEVELS = range(game_facts.firstLevel, game_facts.lastLevel + 1)

# Budgets in microseconds, medians.
WORLD_PASS_US = 500
OPENING_PASS_US = 4000
OVERLAY_PASS_US = 1000
WORST_WORLD_PASS_US = 8000
WORST_LOAD_US = 5000
LOAD_US = 1000
PRESENT_US = {2: 1000, 3: 2500}
# The game's blits beside classic SDL's of the same surfaces, each timed on the
# thread's processor clock in alternating batches: no slower, within the
# timers' noise on a shared machine.
BLIT_RATIO = 1.1
BLIT_KINDS = [("text", "a line of 40 glyphs, per-pixel alpha"),
              ("bars", "both overlay bars, colour key (SDL: its run-length blit)"),
              ("fade", "the snapshot over the screen at alpha 236"),
              ("backdrop", "the backdrop copied onto the screen"),
              ("fill", "the scene's white background")]
# Whole process: the game's processor seconds per second over the floor's,
# measured by turns in the same run. Scenes without a target are reported.
AT_REST_RATIO = 1.3
OVERLAY_RATIO = 1.5
PROCESS_SCENES = [
    ("at_rest", "At rest in level 1, classic SDL", AT_REST_RATIO),
    ("at_rest_scale_2", "At rest in level 1, classic SDL, scale 2 (Xvfb 1920 x 1080)", AT_REST_RATIO),
    ("at_rest_compat", "At rest in level 1, sdl12-compat", AT_REST_RATIO),
    ("overlay_open", "Overlay open, its clock ticking, classic SDL", OVERLAY_RATIO),
    ("overlay_open_compat", "Overlay open, its clock ticking, sdl12-compat", OVERLAY_RATIO),
    ("rolling", "Rolling and jumping (Right and space held), classic SDL", None),
    ("rolling_compat", "Rolling and jumping (Right and space held), sdl12-compat", None),
    ("hidden", "Window hidden (unmapped), classic SDL", None),
    ("hidden_compat", "Window hidden (unmapped), sdl12-compat", None),
]


def medians(results):
    """run name -> the median aggregate of that benchmark."""
    found = {}
    for b in results["benchmarks"]:
        if b.get("aggregate_name") == "median":
            found[b["run_name"]] = b
    return found


def microseconds(b, key):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
    return b[key] * scale


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def compiler():
    try:
        return subprocess.run(["c++", "--version"], capture_output=True, text=True).stdout.splitlines()[0]
    except (OSError, IndexError):
        return "unknown"


def ms(us):
    return "%.3f ms" % (us / 1000)


def main():
    bench_path, process_path, out_path = sys.argv[1:4]
    with open(bench_path) as f:
        results = json.load(f)
    with open(process_path) as f:
        process = json.load(f)
    m = medians(results)
    context = results["context"]
    busiest = int(context.get("busiest_level", "1"))
    repetitions = next(iter(m.values()))["repetitions"] if m else 0

    def world(level):
        return m["WorldPass/level:%d" % level]

    def load(level):
        return m["LoadLevel/level:%d" % level]

    rows = []

    def budget(figure, limit_text, b, limit_us, extra=""):
        cpu = microseconds(b, "cpu_time")
        wall = microseconds(b, "real_time")
        rows.append((figure + extra, limit_text, ms(cpu), ms(wall), "yes" if cpu <= limit_us else "**no**"))

    slowest_world = max(SHIPPED_LEVELS, key=lambda l: world(l)["cpu_time"])
    slowest_load = max(SHIPPED_LEVELS, key=lambda l: load(l)["cpu_time"])
    budget("World pass, busiest shipped level", "<= 0.5 ms", world(busiest), WORLD_PASS_US,
           " (level %d, %d rectangles)" % (busiest, world(busiest)["rects"]))
    budget("World pass, slowest shipped level", "<= 0.5 ms", world(slowest_world), WORLD_PASS_US,
           " (level %d)" % slowest_world)
    budget("Overlay opening pass (world, snapshot, backdrop, menu, bars, pointer)", "<= 4 ms",
           m["OverlayPass/opening"], OPENING_PASS_US)
    budget("Overlay sliding pass (progress %.4g)" % m["OverlayPass/sliding"]["progress"], "<= 1 ms",
           m["OverlayPass/sliding"], OVERLAY_PASS_US)
    budget("Overlay shown pass (progress 100)", "<= 1 ms", m["OverlayPass/shown"], OVERLAY_PASS_US)
    budget("World pass, 9990 rectangles", "<= 8 ms", m["WorldPass/worst_case"], WORST_WORLD_PASS_US)
    budget("loadLevel, 9990 rectangles", "<= 5 ms", m["LoadLevel/worst_case"], WORST_LOAD_US)
    budget("loadLevel, slowest shipped level", "<= 1 ms", load(slowest_load), LOAD_US,
           " (level %d)" % slowest_load)

    for scale, limit in sorted(PRESENT_US.items()):
        present = m["Present/whole/scale:%d" % scale]
        copy = m["PlainCopy/scale:%d" % scale]
        budget("Present step, whole frame to a %d x %d window surface (plain copy of the same %.1f MB: %s)"
               % (game_facts.frameWidth * scale, game_facts.frameHeight * scale, present["bytes"] / 1e6, ms(microseconds(copy, "cpu_time"))),
               "<= %g ms" % (limit / 1000), present, limit)

    polygons = [m["DrawPolygon/sides:%d" % n] for n in range(3, 21)]
    worst = max(polygons, key=lambda b: b["ratio"])
    rows.append(("drawPolygon / SDL_gfx filledPolygonColor time, worst of 3 to 20 sides (%d sides)"
                 % worst["sides"], "<= 1", "%.2f" % worst["ratio"], "", "yes" if worst["ratio"] <= 1 else "**no**"))

    blits = [(kind, what, m["BlitBesideSdl/" + kind]) for kind, what in BLIT_KINDS]
    slowest_blit = max(blits, key=lambda k: k[2]["ratio"])
    rows.append(("Game's blits / classic SDL's blits of the same surfaces, worst kind (%s)" % slowest_blit[0],
                 "<= %g" % BLIT_RATIO, "%.2f" % slowest_blit[2]["ratio"], "",
                 "yes" if slowest_blit[2]["ratio"] <= BLIT_RATIO else "**no**"))

    steady = [("world pass, every shipped level and the 9990-rectangle one",
               max([world(l)["allocs_per_pass"] for l in SHIPPED_LEVELS] +
                   [m["WorldPass/worst_case"]["allocs_per_pass"]])),
              ("sliding overlay pass", m["OverlayPass/sliding"]["allocs_per_pass"]),
              ("shown overlay pass", m["OverlayPass/shown"]["allocs_per_pass"])]
    for name, allocations in steady:
        rows.append(("Heap allocations per pass, " + name, "0", "%g" % allocations, "",
                     "yes" if allocations == 0 else "**no**"))

    now = datetime.datetime.now().astimezone()
    lines = [
        "# Performance",
        "",
        "Written by `scripts/bench` on %s." % now.strftime("%Y-%m-%d %H:%M %Z"),
        "",
        "Machine: %s, %d cores (%s MHz), load average %s when the benchmarks began. "
        "Build: Release (`-O3`), %s." % (
            cpu_model(), os.cpu_count() or 0, int(context.get("mhz_per_cpu", 0)),
            ", ".join("%.1f" % v for v in context.get("load_avg", [])), compiler()),
        "",
        "Every benchmark runs the game's own operations headless (SDL's dummy video "
        "driver) on a 640 x 480 32-bit screen with the shipped `Media/`, and is "
        "repeated %d times; the figures are the medians of the repetitions. The budget "
        "is judged on the processor time of the benchmark's thread: this machine is "
        "shared with other work, and the wall-clock time, shown beside it, also counts "
        "the time the benchmark waited for a processor. Every measured pass starts from "
        "the same state (the player settled on the level, the frame rate at 62)." % repetitions,
        "",
        "## Budgets",
        "",
        "| Figure | Budget | Median (processor) | Median (wall clock) | Met |",
        "|---|---|---|---|---|",
    ]
    lines += ["| %s | %s | %s | %s | %s |" % r for r in rows]

    lines += ["", "## Every shipped level", "",
              "| Level | Rectangles | World pass | loadLevel |", "|---|---|---|---|"]
    for level in SHIPPED_LEVELS:
        lines.append("| %d | %d | %s | %s |" % (level, world(level)["rects"],
                                                ms(microseconds(world(level), "cpu_time")),
                                                ms(microseconds(load(level), "cpu_time"))))

    lines += ["", "## buildBackdrop alone", "",
              "Reading a 640 x 480 surface of the given depth holding a game frame, the blur "
              "and brighten, and writing the backdrop in the same depth. At 24 and 32 bits "
              "the channels are whole bytes and are read and written by shifts; at 8 and 16 "
              "bits every pixel is read and mapped one at a time as classic `SDL_GetRGB` "
              "and `SDL_MapRGB` do it (at 8 bits the mapping searches the palette for "
              "every pixel).", "",
              "| Bits per pixel | Median (processor) |", "|---|---|"]
    for bits in (8, 16, 24, 32):
        lines.append("| %d | %s |" % (bits, ms(microseconds(m["BuildBackdrop/bpp:%d" % bits], "cpu_time"))))

    lines += ["", "## The present step", "",
              "The frame of a game at rest in level 1 scaled into a window surface of its own "
              "format, every pixel an N x N block (a whole present, as after a mode change or "
              "an uncovered window), beside `memcpy` of as many bytes, measured in the same "
              "run. A pass whose frame is unchanged pays only the comparison with the frame "
              "presented last.", "",
              "| Scale | Window | Present | Plain copy | Ratio |", "|---|---|---|---|---|"]
    for scale in (1, 2, 3):
        present = microseconds(m["Present/whole/scale:%d" % scale], "cpu_time")
        copy = microseconds(m["PlainCopy/scale:%d" % scale], "cpu_time")
        lines.append("| %d | %d x %d | %s | %s | %.1f |" % (scale, game_facts.frameWidth * scale, game_facts.frameHeight * scale, ms(present),
                                                           ms(copy), present / copy))
    lines += ["", "Comparison of an unchanged frame, nothing sent: %s."
              % ms(microseconds(m["Present/unchanged/scale:2"], "cpu_time"))]

    lines += ["", "## drawPolygon beside SDL_gfx", "",
              "Radius 30, sixteen angles, centre (320, 240), the same corners drawn by both "
              "into the same surface in alternating batches, each timed on the thread's "
              "processor clock.", "",
              "| Sides | drawPolygon | filledPolygonColor | Ratio |", "|---|---|---|---|"]
    for b in polygons:
        lines.append("| %d | %.2f us | %.2f us | %.2f |" % (b["sides"], b["ours_ns"] / 1000,
                                                           b["gfx_ns"] / 1000, b["ratio"]))

    lines += ["", "## The game's blits beside classic SDL's", "",
              "The game draws every pixel itself, with classic SDL's arithmetic, so that "
              "a frame is the same bytes on every SDL. Each kind of drawing a pass does, "
              "by the game's blit and by classic SDL's own blit of the same surfaces into "
              "the same screen (the way the game drew before), in alternating batches "
              "timed on the thread's processor clock.", "",
              "| Drawing | Game | Classic SDL | Ratio |", "|---|---|---|---|"]
    for kind, what, b in blits:
        lines.append("| %s | %.1f us | %.1f us | %.2f |" % (what, b["ours_ns"] / 1000, b["sdl_ns"] / 1000,
                                                           b["ratio"]))

    def run_row(key, name, target):
        r = process.get(key)
        if r is None:
            return "| %s | not run |  |  |  |  |  |" % name
        game_runs = r["game_runs"]
        return "| %s | %.4f | %.4f | %.2f | %s | %s | %.1f MiB |" % (
            name, r["game_cpu_per_s"], r["floor_cpu_per_s"], r["ratio"],
            "<= %g" % target if target else "reported",
            ("yes" if r["ratio"] <= target else "**no**") if target else "",
            max(run["peak_rss_kib"] for run in game_runs) / 1024)

    lines += ["", "## The whole process beside the floor", "",
              "The Release game in a real window under Xvfb (1024 x 768 at scale 1, "
              "1920 x 1080 at scale 2), music through SDL's dummy audio driver, each run "
              "under `/usr/bin/time -v` and ended by SIGTERM. Beside it, by turns in the "
              "same Xvfb (game, floor, game, floor: %d runs of each per scene), the floor: "
              "`zorvo_floor`, which opens the same window, plays the same track through "
              "SDL_mixer at the same settings, pumps events and sleeps 16 ms a pass, and "
              "draws nothing. Each figure is processor seconds per second (every thread, "
              "from `/proc/PID/task/*/schedstat`) over the steady part of the runs: %g "
              "seconds from %g seconds after the scene was set up. At rest means level 1, "
              "the controls line dismissed by a short Right press, the body settled and "
              "the pointer outside the frame; the overlay scene is at rest, then Escape. "
              "The target is the ratio, measured in the same run, so that it carries from "
              "one machine to the next; the X server's own work of showing each frame is "
              "not counted. sdl12-compat is Debian's `libsdl1.2-compat`, unpacked into the "
              "build folder and put before the classic SDL with `LD_LIBRARY_PATH` for both "
              "programs. Load average %s before the runs and %s after them." % (
                  process["rounds"], process["seconds"], process["settle"],
                  ", ".join("%.1f" % v for v in process.get("load_before", [])),
                  ", ".join("%.1f" % v for v in process.get("load_after", []))),
              "",
              "| Scene | Game | Floor | Game / floor | Target | Met | Peak resident memory (game) |",
              "|---|---|---|---|---|---|---|"]
    lines += [run_row(*scene) for scene in PROCESS_SCENES]
    lines += ["",
              "Start to first frame, median of %d starts: the window is mapped after %.0f ms and "
              "a capture shows the first drawn frame after %.0f ms (an upper bound: the end "
              "of the first capture that shows more than one colour; each capture takes "
              "tens of milliseconds)." % (len(process["first_frame_s"]),
                                           process["window_mapped_median_s"] * 1000,
                                           process["first_frame_median_s"] * 1000),
              ""]
    # The browser build's section belongs to scripts/bench-web; it is kept.
    lines += browser_section(out_path)
    with open(out_path, "w") as f:
        f.write("\n".join(lines))


def browser_section(path):
    """The lines of the browser build's section of the file at path, from its
    first marker to its last, or none."""
    begin = "<!-- browser build: written by scripts/bench-web -->"
    end = "<!-- end of the browser build -->"
    try:
        with open(path) as f:
            text = f.read()
    except OSError:
        return []
    first = text.find(begin)
    last = text.find(end)
    if first < 0 or last < first:
        return []
    return text[first:last + len(end)].split("\n") + [""]


if __name__ == "__main__":
    main()
