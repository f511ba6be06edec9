"""The inputs beyond the mouse, in a real window: the overlay worked by the
keyboard alone, with word of the saved file on its bottom bar; M silencing
and restoring the music; and a button's hover going when the pointer leaves
the window."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import Game, wait_until  # noqa: E402

LINES = {"Resume game": 115, "Exit": 165, "Save BMP screenshot": 215}
PARKED = (600, 300)       # window pixels away from every button
OFF_WINDOW = (1000, 740)  # screen pixels outside the 640 x 480 window
BOTTOM_TEXT = (20, 442, 600, 21)   # x, y, w, h: the bottom bar's line
MENU_BOX = (140, 80, 360, 170)     # x, y, w, h: the three buttons, shown
CREDIT_RIGHT = 20 + 35 * 11        # where the 35-glyph credit line ends
TIMEOUT = 15              # seconds; sanitized builds draw slowly


def dark(r, g, b):
    return max(r, g, b) < 110


def frame_left_edge(shot, label):
    """The left edge of a button's frame, which its highlighted look repaints."""
    line = LINES[label]
    return region(shot, (149, line - 20, 20, 40))


def region(shot, box):
    x0, y0, w, h = box
    return b"".join(shot.data[((y * shot.width) + x0) * 3:((y * shot.width) + x0 + w) * 3]
                    for y in range(y0, y0 + h))


def rightmost_ink(shot, box):
    x0, y0, w, h = box
    right = None
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            if dark(*shot.pixel(x, y)):
                right = x if right is None else max(right, x)
    return right




def overlay_shown(game):
    """The overlay with its three buttons come to rest. The clock in the top
    bar ticks, so only the buttons are watched for stillness."""
    def look():
        before = game.capture()
        game.wait_passes()
        shot = game.capture()
        still = region(shot, MENU_BOX) == region(before, MENU_BOX)
        return shot if still and shot.count(dark, (175, 109, 290, 13)) > 0 else None
    return wait_until(look, TIMEOUT, "the overlay fully shown")


class KeyboardOverlayTest(unittest.TestCase):
    def test_keys_alone_save_and_exit_and_the_bar_names_the_file(self):
        with Game() as game:
            game.wait_for_window()
            game.mouse_move(*PARKED)
            game.press("Escape")
            shown = overlay_shown(game)

            game.press("Down")
            lit_exit = wait_until(
                lambda: (lambda s: s if frame_left_edge(s, "Exit") != frame_left_edge(shown, "Exit") else None)(
                    game.capture()), TIMEOUT, "Exit lit by the focus")
            self.assertEqual(frame_left_edge(lit_exit, "Resume game"), frame_left_edge(shown, "Resume game"))

            game.press("Down")
            game.press("Return")
            path = os.path.join(game.workdir, "screenshot1.bmp")
            wait_until(lambda: os.path.exists(path), TIMEOUT, "screenshot1.bmp")
            # "Saved screenshot1.bmp" ends left of where the credit line ends,
            # and the credit line comes back after three seconds.
            worded = wait_until(
                lambda: (lambda s: s if region(s, BOTTOM_TEXT) != region(shown, BOTTOM_TEXT) else None)(
                    game.capture()), TIMEOUT, "the word of the save")
            self.assertLess(rightmost_ink(worded, BOTTOM_TEXT), CREDIT_RIGHT)
            wait_until(lambda: region(game.capture(), BOTTOM_TEXT) == region(shown, BOTTOM_TEXT),
                       TIMEOUT, "the credit line back")

            game.press("Up")
            # Exit ends the game while Return is still down.
            game.key_down("Return")
            self.assertEqual(game.wait_exit(), 0, game.stderr_text())


class MuteTest(unittest.TestCase):
    def test_m_silences_the_music_says_so_in_the_overlay_and_brings_it_back(self):
        with harness.tempfile.TemporaryDirectory() as sound:
            audio = os.path.join(sound, "audio.raw")
            with Game(env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": audio}) as game:
                game.wait_for_window()
                game.mouse_move(*PARKED)
                wait_until(lambda: harness.loudest_recent(audio) > 0, TIMEOUT, "the music playing")
                game.press("m")
                wait_until(lambda: harness.loudest_recent(audio) == 0, TIMEOUT, "the music silenced")

                game.press("Escape")
                shown = overlay_shown(game)
                self.assertGreater(rightmost_ink(shown, BOTTOM_TEXT), CREDIT_RIGHT + 100,
                                   "no word after the credit line that the music is off")
                game.press("m")
                wait_until(lambda: harness.loudest_recent(audio) > 0, TIMEOUT, "the music back")
                wait_until(lambda: rightmost_ink(game.capture(), BOTTOM_TEXT) < CREDIT_RIGHT,
                           TIMEOUT, "the credit line alone")
                self.assertEqual(game.terminate(), 0, game.stderr_text())


class PointerLeavesTest(unittest.TestCase):
    def test_a_hover_goes_when_the_pointer_leaves_the_window(self):
        with Game() as game:
            game.wait_for_window()
            game.mouse_move(*PARKED)
            game.press("Escape")
            shown = overlay_shown(game)
            game.mouse_move(320, LINES["Exit"])
            wait_until(lambda: frame_left_edge(game.capture(), "Exit") != frame_left_edge(shown, "Exit"),
                       TIMEOUT, "Exit lit under the pointer")
            game.mouse_move_screen(*OFF_WINDOW)
            wait_until(lambda: frame_left_edge(game.capture(), "Exit") == frame_left_edge(shown, "Exit"),
                       TIMEOUT, "Exit unlit once the pointer left")
            self.assertEqual(game.terminate(), 0, game.stderr_text())


if __name__ == "__main__":
    harness.main()
