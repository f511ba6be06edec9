"""One picture on both SDL 1.2 libraries: the same game binary in a real
window on classic SDL and on sdl12-compat, level 1 at rest and the overlay
fully shown, byte for byte. The game draws every pixel itself; the library
only opens the window and presents the frame, so nothing may differ.

Both libraries are at hand in the pass on sdl12-compat, whose classic SDL 1.2
is the system's; elsewhere the test says why it is skipped."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import Game  # noqa: E402

POINTER_AT = (500, 300)   # frame pixels, away from every button
SETTLE_TIMEOUT = 20       # seconds; sanitized builds draw slowly
LIBRARY = "libSDL-1.2.so.0"


def other_library(current):
    """The SDL 1.2 the dynamic linker finds on the system when it is not the
    one the build runs on, or None."""
    listing = subprocess.run(["ldconfig", "-p"], capture_output=True, text=True).stdout
    for line in listing.splitlines():
        if line.strip().startswith(LIBRARY + " (") and "=>" in line:
            path = os.path.realpath(line.split("=>")[-1].strip())
            if os.path.exists(path) and path != current:
                return path
    return None


def first_difference(a, b):
    if (a.width, a.height) != (b.width, b.height):
        return "sizes %dx%d and %dx%d" % (a.width, a.height, b.width, b.height)
    for i in range(0, len(a.data), 3):
        if a.data[i:i + 3] != b.data[i:i + 3]:
            x, y = (i // 3) % a.width, (i // 3) // a.width
            count = sum(a.data[j:j + 3] != b.data[j:j + 3] for j in range(0, len(a.data), 3))
            return "%d pixels, the first at (%d, %d): %s and %s" % (
                count, x, y, tuple(a.data[i:i + 3]), tuple(b.data[i:i + 3]))
    return None


class SamePictureOnBothLibrariesTest(unittest.TestCase):
    def pictures(self, library):
        calendar = os.environ["ZORVO_FIXED_CALENDAR"]
        asan = os.environ.get("ASAN_OPTIONS", "")
        env = {"LD_PRELOAD": calendar, "LD_LIBRARY_PATH": os.path.dirname(library),
               # The calendar library is preloaded ahead of the sanitizer's runtime.
               "ASAN_OPTIONS": (asan + ":" if asan else "") + "verify_asan_link_order=0"}
        with Game(env=env) as game:
            game.wait_for_window()
            self.assertEqual(game.sdl_library(), library)
            pictures = game.rest_and_overlay(POINTER_AT, SETTLE_TIMEOUT)
            self.assertEqual(game.terminate(), 0)
        return pictures

    def test_rest_and_overlay_are_the_same_bytes(self):
        current = os.environ.get("ZORVO_SDL_LIBRARY")
        if not current or not os.environ.get("ZORVO_FIXED_CALENDAR"):
            self.skipTest("built without the library's path or the fixed calendar")
        other = other_library(os.path.realpath(current))
        if other is None:
            self.skipTest("only one SDL 1.2 here; the pass on sdl12-compat holds it against the system's")
        mine = self.pictures(os.path.realpath(current))
        theirs = self.pictures(other)
        for name, a, b in zip(("level 1 at rest", "the overlay shown"), mine, theirs):
            self.assertIsNone(first_difference(a, b), "%s on %s and %s" % (name, current, other))


if __name__ == "__main__":
    harness.main()
