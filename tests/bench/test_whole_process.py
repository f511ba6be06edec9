"""The whole-process bench runs to its end: bench/whole_process.py, for a
few seconds a scene, against the built game and floor, gives every scene
figures for both and their ratio. Nothing here judges a speed; the bench
does that, on a quiet machine.

    test_whole_process.py --binary ZORVO --floor ZORVO_FLOOR --source-dir REPO
                          [--compat-lib DIR] [unittest options]

The pass on sdl12-compat needs a classic SDL 1.2 build and sdl12-compat
unpacked (--compat-lib); without them it says why it is skipped."""

import argparse
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

SCENES = ["at_rest", "at_rest_scale_2", "overlay_open", "rolling", "hidden"]
COMPAT_SCENES = ["at_rest_compat", "overlay_open_compat", "rolling_compat", "hidden_compat"]
# Short, so that both parts end within a minute or so; the figures only have
# to exist.
SHORT = ["--seconds", "1", "--settle", "1", "--rounds", "1", "--starts", "1"]
BENCH_TIMEOUT = 240  # seconds; a stuck run is a failure, not a hang

ARGS = None


def positive(value):
    return isinstance(value, (int, float)) and math.isfinite(value) and value > 0


class WholeProcessBenchTest(unittest.TestCase):
    def run_bench(self, extra):
        with tempfile.TemporaryDirectory(prefix="zorvo-bench-test-") as scratch:
            out = os.path.join(scratch, "process.json")
            proc = subprocess.run(
                [sys.executable, os.path.join(ARGS.source_dir, "bench", "whole_process.py"),
                 "--binary", ARGS.binary, "--floor", ARGS.floor, "--source-dir", ARGS.source_dir,
                 "--out", out] + SHORT + extra,
                stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=BENCH_TIMEOUT)
            self.assertEqual(proc.returncode, 0, "the bench failed:\n" + proc.stdout + proc.stderr)
            with open(out) as f:
                return json.load(f)

    def check_scenes(self, results, scenes, library):
        self.assertEqual(results["scenes"], scenes)
        for name in scenes:
            with self.subTest(scene=name):
                scene = results[name]
                for side in ("game", "floor"):
                    self.assertTrue(positive(scene[side + "_cpu_per_s"]), (side, scene))
                    self.assertTrue(scene[side + "_runs"], side)
                    for run in scene[side + "_runs"]:
                        if library:
                            self.assertEqual(run["sdl_library"], library, side)
                        for key in ("steady_cpu_s", "steady_s", "wall_s", "peak_rss_kib"):
                            self.assertTrue(positive(run[key]), (side, key, run))
                self.assertTrue(positive(scene["ratio"]), scene)
                self.assertAlmostEqual(scene["ratio"], scene["game_cpu_per_s"] / scene["floor_cpu_per_s"])

    def test_every_scene_has_figures(self):
        results = self.run_bench([])
        own = os.environ.get("ZORVO_SDL_LIBRARY")
        self.check_scenes(results, SCENES, own and os.path.realpath(own))
        self.assertTrue(all(positive(s) for s in results["first_frame_s"]), results["first_frame_s"])

    def test_every_scene_has_figures_on_sdl12_compat(self):
        if os.environ.get("ZORVO_SDL_NAME") == "sdl12-compat":
            self.skipTest("this build's own SDL 1.2 is sdl12-compat: the other test ran the scenes on it")
        lib = ARGS.compat_lib and os.path.join(ARGS.compat_lib, "libSDL-1.2.so.0")
        if not lib or not os.path.exists(lib):
            self.skipTest("no sdl12-compat unpacked at %s (scripts/unpack-sdl12-compat)" % ARGS.compat_lib)
        missing = [line.strip() for line in subprocess.run(
            ["ldd", lib], capture_output=True, text=True).stdout.splitlines() if "not found" in line]
        if missing:
            self.skipTest("sdl12-compat lacks what it runs on: " + "; ".join(missing))
        results = self.run_bench(["--compat-lib", ARGS.compat_lib, "--compat-only"])
        self.check_scenes(results, COMPAT_SCENES, os.path.realpath(lib))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(add_help=False)
    for option in ("--binary", "--floor", "--source-dir"):
        parser.add_argument(option, required=True)
    parser.add_argument("--compat-lib")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
