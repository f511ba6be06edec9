"""One minute of the soak (soak.py) with a fixed seed: seeded random keys,
pointer moves and clicks on the real game, restarted after every "Exit";
no crash, hang, non-zero exit, growing memory or bad screenshot."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import soak  # noqa: E402

MINUTES = 1
SEED = 20240606


class SoakTest(unittest.TestCase):
    def test_one_minute_of_random_input(self):
        lines = []
        run = soak.Soak(harness.BINARY, harness.SOURCE_DIR, MINUTES, SEED,
                        log=lambda text: (lines.append(text), print(text, flush=True)))
        failure = run.run_soak()
        self.assertIsNone(failure, "\n".join(lines))
        self.assertGreater(run.sleeps, 0)
        self.assertGreater(run.actions, 0)


if __name__ == "__main__":
    harness.main()
