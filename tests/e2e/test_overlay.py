"""The visible game and its pause overlay in a real window: level 1's title and
the resting body where the simulation puts it, then Escape, the bars with a
fixed date and clock, the buttons, the pointer, a screenshot equal to the
frozen frame, Resume and Exit."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmp  # noqa: E402
import game_facts  # noqa: E402
import harness  # noqa: E402
from harness import Game, wait_until  # noqa: E402

BODY_GREY = (game_facts.bodyGrey,) * 3
# Level 1's floor top is at world y 200, so the body (radius 15) rests with its
# centre at (160, 185): screen (320, 370). The grey inner square of radius 24
# stands on a corner around it.
REST_CENTRE = (320, 370)
INNER_RADIUS = 24
TITLE_BOX = (40, 50, 21 * 11 + 4, 21)      # "Wandering Polygons..." at (40, 50)
POINTER_AT = (500, 300)                     # away from every button
POINTER_HALF = 48                           # the pointer frame is 96 x 96
# "Thursday February 29th 2024" (27 glyphs) and "1:30:00 PM" (10) end at 620.
DATE_LEFT = 620 - 27 * 11
CLOCK_LEFT = 620 - 10 * 11
BUTTONS = {"Resume game": (115, 260), "Exit": (165, 298), "Save BMP screenshot": (215, 216)}
GLYPH_INK_SLACK = 5   # pixels between a cell's edge and its first ink
SETTLE_TIMEOUT = 15   # seconds; sanitized builds draw slowly


def dark(r, g, b):
    return max(r, g, b) < 110


def leftmost_ink(shot, x0, x1, y0, y1):
    box = None
    for y in range(y0, y1):
        for x in range(x0, x1):
            if dark(*shot.pixel(x, y)):
                box = x if box is None else min(box, x)
                break
    return box


def body_box(shot):
    return shot.bounds(lambda r, g, b: (r, g, b) == BODY_GREY)


def settled(game):
    """The next capture that equals one taken passes before it."""
    return game.wait_for_still_picture(timeout=SETTLE_TIMEOUT)


class OverlayWindowTest(unittest.TestCase):
    def environment(self):
        calendar = os.environ.get("ZORVO_FIXED_CALENDAR")
        if not calendar:
            self.skipTest("built without the fixed calendar library")
        asan = os.environ.get("ASAN_OPTIONS", "")
        # The calendar library is preloaded ahead of the sanitizer's runtime.
        return {"LD_PRELOAD": calendar,
                "ASAN_OPTIONS": (asan + ":" if asan else "") + "verify_asan_link_order=0"}

    def test_scene_overlay_screenshot_resume_and_exit(self):
        with Game(env=self.environment()) as game:
            game.wait_for_window()
            game.mouse_move(*POINTER_AT)

            def resting(shot):
                box = body_box(shot)
                return box is not None and box[3] - box[1] == 2 * INNER_RADIUS
            wait_until(lambda: resting(settled(game)), SETTLE_TIMEOUT, "the body at rest")
            scene = settled(game)

            left, top, right, bottom = body_box(scene)
            self.assertEqual(((left + right) // 2, (top + bottom) // 2), REST_CENTRE)
            self.assertEqual((right - left, bottom - top), (2 * INNER_RADIUS, 2 * INNER_RADIUS))
            self.assertGreater(scene.count(lambda r, g, b: dark(r, g, b), TITLE_BOX), 100,
                               "the title line is missing")
            self.assertGreater(scene.count(dark, (POINTER_AT[0], POINTER_AT[1], 12, 12)), 5,
                               "the pointer is not at the mouse")

            game.press("Escape")
            shown = wait_until(
                lambda: (lambda s: s if leftmost_ink(s, 300, 640, 20, 37) is not None
                         and leftmost_ink(s, 175, 465, 109, 122) is not None else None)(settled(game)),
                SETTLE_TIMEOUT, "the overlay fully shown")

            date_left = leftmost_ink(shown, 300, 640, 20, 37)
            clock_left = leftmost_ink(shown, 300, 640, 40, 57)
            self.assertTrue(DATE_LEFT <= date_left <= DATE_LEFT + GLYPH_INK_SLACK, date_left)
            self.assertTrue(CLOCK_LEFT <= clock_left <= CLOCK_LEFT + GLYPH_INK_SLACK, clock_left)
            for label, (line, start) in BUTTONS.items():
                ink = leftmost_ink(shown, 175, 465, line - 6, line + 8)
                self.assertIsNotNone(ink, label)
                self.assertTrue(start <= ink <= start + GLYPH_INK_SLACK, (label, ink))
            self.assertGreater(shown.count(dark, (POINTER_AT[0], POINTER_AT[1], 12, 12)), 5)
            # The clock is fixed: a later capture shows the very same bars.
            self.assertFalse(settled(game).differs(shown))

            game.click(320, BUTTONS["Save BMP screenshot"][0])
            path = os.path.join(game.workdir, "screenshot1.bmp")

            def saved():
                try:
                    return bmp.read_bmp_rgb(path)
                except (OSError, bmp.BmpError):
                    return None
            width, height, rows = wait_until(saved, SETTLE_TIMEOUT, "screenshot1.bmp")
            self.assertEqual((width, height), (game_facts.frameWidth, game_facts.frameHeight))
            # The file is the frozen world: the scene as captured before
            # Escape, except where the pointer was drawn over it.
            px, py = POINTER_AT
            mismatches = [(x, y) for y in range(game_facts.frameHeight) for x in range(game_facts.frameWidth)
                          if not (px - POINTER_HALF <= x < px + POINTER_HALF
                                  and py - POINTER_HALF <= y < py + POINTER_HALF)
                          and rows[y][x] != scene.pixel(x, y)]
            self.assertEqual(mismatches[:5], [])

            game.click(320, BUTTONS["Resume game"][0])
            game.key_down("Right")
            try:
                wait_until(lambda: (lambda b: b is not None and (b[0] + b[2]) // 2 > REST_CENTRE[0] + 20)(
                    body_box(game.capture())), SETTLE_TIMEOUT, "the world running again")
            finally:
                game.key_up("Right")

            game.press("Escape")
            wait_until(lambda: leftmost_ink(settled(game), 175, 465, 159, 172) is not None,
                       SETTLE_TIMEOUT, "the Exit button in place")
            game.click(320, BUTTONS["Exit"][0])
            self.assertEqual(game.wait_exit(), 0, game.stderr_text())


if __name__ == "__main__":
    harness.main()
