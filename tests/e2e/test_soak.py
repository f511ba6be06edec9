"""One minute of the soak (soak.py) with a fixed seed: seeded random keys,
pointer moves and clicks on the real game, restarted after every "Exit";
no crash, hang, non-zero exit, growing memory or bad screenshot."""

import os
import sys
import types
import unittest
from unittest import mock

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


class SampleTest(unittest.TestCase):
    """What Run.sample makes of the game's task as /proc shows it."""

    def test_a_game_ends_once_its_memory_or_its_task_is_gone(self):
        alive = {"State": ["S", "(sleeping)"], "voluntary_ctxt_switches": ["7"], "VmRSS": ["20480", "kB"]}
        # Exiting: the memory already given up, the task not yet a zombie.
        exiting = {"State": ["R", "(running)"], "voluntary_ctxt_switches": ["7"]}
        rows = [
            ("sleeping, with its memory", alive, True),
            ("exiting, its memory given up", exiting, False),
            ("a zombie", {"State": ["Z", "(zombie)"], "voluntary_ctxt_switches": ["7"]}, False),
            ("no task at all", None, False),
        ]
        for name, status, running in rows:
            with self.subTest(name):
                def fields(path, status=status):
                    if status is None:
                        raise FileNotFoundError(path)
                    return status if path.endswith("/status") else {"rchar": ["4096"]}

                game = types.SimpleNamespace(proc=types.SimpleNamespace(pid=1))
                with mock.patch.object(soak, "read_fields", fields):
                    self.assertEqual(soak.Run(game).sample(), running)


if __name__ == "__main__":
    harness.main()
