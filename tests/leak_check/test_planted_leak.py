"""A leak in the game's own code fails the sanitized run, whatever the
suppressions let pass inside the system's libraries.

The binary is the game with two leaks planted where it starts
(planted_leak.cpp): plain memory, and an SDL surface that the game makes and
loses, which SDL allocates inside its own library. It runs in a real window
like every window test, so the system's libraries leak what they always leak
at its exit; LeakSanitizer must report the two planted leaks, and only them.
"""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
import harness  # noqa: E402
from harness import Game  # noqa: E402

PLANTED_FUNCTION = "plantLeaks"
PLANTED_BYTES = 4321  # as in planted_leak.cpp
# Seconds for the window and for the exit. Every allocation is unwound in
# full here, which slows sdl12-compat's start inside Mesa to half a minute on
# a busy machine; classic SDL starts in seconds.
FULL_UNWIND_TIMEOUT = 120


def leaks(report):
    """Every leak block of a LeakSanitizer report: (kind, bytes, stack text)."""
    found = []
    for block in re.split(r"\n\s*\n", report):
        head = re.match(r"\s*(Direct|Indirect) leak of (\d+) byte\(s\)", block)
        if head:
            found.append((head.group(1), int(head.group(2)), block))
    return found


class PlantedLeakTest(unittest.TestCase):
    def test_planted_leaks_fail_the_run_and_nothing_else_is_reported(self):
        # The system's libraries keep no frame pointers, so the fast unwinder
        # stops inside SDL; the full unwind shows the planting frame on every
        # planted leak's stack. It only lengthens stacks: a planted leak that no
        # suppression matches here is matched by none in the fast unwind.
        asan = os.environ.get("ASAN_OPTIONS", "")
        full_unwind = {"ASAN_OPTIONS": (asan + ":" if asan else "") + "fast_unwind_on_malloc=0"}
        with Game(env=full_unwind) as game:
            game.wait_for_window(FULL_UNWIND_TIMEOUT)
            status = game.terminate(FULL_UNWIND_TIMEOUT)
            report = game.stderr_text()
        self.assertIn("ERROR: LeakSanitizer: detected memory leaks", report)
        self.assertNotEqual(status, 0, report)

        found = leaks(report)
        direct = [(size, stack) for kind, size, stack in found if kind == "Direct"]
        unplanted = [stack for _, _, stack in found if PLANTED_FUNCTION not in stack]
        self.assertEqual(unplanted, [], "leaks the suppressions should have covered")
        self.assertEqual(len(direct), 2, report)
        self.assertIn(PLANTED_BYTES, [size for size, _ in direct], report)
        # The surface is allocated inside SDL, whose library is on its stack.
        surface = [stack for size, stack in direct if size != PLANTED_BYTES]
        self.assertIn("libSDL", surface[0], report)


if __name__ == "__main__":
    harness.main()
