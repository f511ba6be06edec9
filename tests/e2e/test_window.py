"""The game's window: its size and caption, a loop that keeps running, a clean
end on SIGTERM, and a clear failure when no window can be opened."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_facts  # noqa: E402
import harness  # noqa: E402
from harness import Game  # noqa: E402

RUN_SECONDS = 3           # how long the game must keep going on its own
WAKEUPS_PER_SECOND = 20   # a floor far below the loop's ~60 passes a second
ROLL_PIXELS = 20          # how far the body must roll while Right is held
BODY_MAX_PIXELS = 62      # widest the body is drawn: twice its outer radius, plus edges
# "Arrows or A/D roll - Space jumps - Esc pauses" at (40, 110): 45 glyphs of 11
# pixels, each cell 15 wide and 21 high.
HINT_BOX = (40, 110, 44 * 11 + 15, 21)
HINT_INK = 300            # dark pixels of that line, far fewer than it draws
SCENE_TIMEOUT = 15        # seconds; sanitized builds draw slowly


def dark(r, g, b):
    return max(r, g, b) < 110


def body_centre(shot):
    """Horizontal centre of everything that is not the white background, or
    None while that is not a lone body (nothing drawn yet, a dark window)."""
    box = shot.bounds(lambda r, g, b: min(r, g, b) < 200)
    if box is None or box[2] - box[0] > BODY_MAX_PIXELS or box[3] - box[1] > BODY_MAX_PIXELS:
        return None
    return (box[0] + box[2]) // 2


class WindowTest(unittest.TestCase):
    def test_window_is_640_by_480_and_named_zorvo(self):
        with Game() as game:
            game.wait_for_window()
            self.assertEqual(game.window_name(), "Zorvo")
            self.assertEqual(game.window_size(), (game_facts.frameWidth, game_facts.frameHeight))
            shot = game.capture()
            self.assertEqual((shot.width, shot.height), (game_facts.frameWidth, game_facts.frameHeight))

    def test_game_runs_on_the_sdl_it_was_built_against(self):
        # The tests name the SDL 1.2 they run on; the game must be running it.
        expected = os.environ.get("ZORVO_SDL_LIBRARY")
        self.assertTrue(expected, "ZORVO_SDL_LIBRARY is not set; CTest sets it")
        with Game() as game:
            game.wait_for_window()
            self.assertEqual(game.sdl_library(), expected)

    def test_loop_keeps_running_until_sigterm_then_exits_zero(self):
        with Game() as game:
            game.wait_for_window()
            start = game.loop_wakeups()
            began = time.monotonic()
            # Poll the whole time: the game must never end on its own.
            while time.monotonic() - began < RUN_SECONDS:
                self.assertTrue(game.is_running(), game.stderr_text())
                time.sleep(harness.POLL_INTERVAL)
            wakeups = game.loop_wakeups() - start
            self.assertGreaterEqual(wakeups, WAKEUPS_PER_SECOND * RUN_SECONDS,
                                    "the main loop stopped passing")
            self.assertEqual(game.terminate(), 0, game.stderr_text())

    def test_first_screen_shows_the_controls_until_the_player_rolls(self):
        with Game() as game:
            game.wait_for_window()
            game.wait_for_picture(lambda shot: shot.count(dark, HINT_BOX) > HINT_INK, SCENE_TIMEOUT,
                                  "the line of controls on the first screen")
            game.press("Right")
            game.wait_for_picture(lambda shot: shot.count(dark, HINT_BOX) == 0, SCENE_TIMEOUT,
                                  "the line of controls gone after Right")
            # It stays gone, whatever the body does next.
            game.press("Left")
            game.wait_passes()
            self.assertEqual(game.capture().count(dark, HINT_BOX), 0)
            self.assertEqual(game.terminate(), 0, game.stderr_text())

    def test_held_right_key_rolls_the_body_right(self):
        # Without Media there are no walls: the body drops to the floor and
        # rolls freely, so its picture moves only if the loop runs and reads
        # the key. It never moves sideways on its own.
        with Game(media=False) as game:
            game.wait_for_window()
            first = game.wait_for_picture(lambda shot: body_centre(shot) is not None,
                                          what="the body drawn on the white scene")
            start = body_centre(first)
            game.key_down("Right")
            try:
                game.wait_for_picture(
                    lambda shot: (body_centre(shot) or start) > start + ROLL_PIXELS,
                    what="the body %d pixels right of %d" % (ROLL_PIXELS, start))
            finally:
                game.key_up("Right")
            self.assertEqual(game.terminate(), 0, game.stderr_text())


class FailedStartTest(unittest.TestCase):
    def assert_one_line_failure(self, env):
        status, out, err = harness.run_game(env)
        lines = [line for line in err.splitlines() if line.strip()]
        self.assertNotEqual(status, 0, err)
        self.assertEqual(len(lines), 1, err)
        self.assertTrue(lines[0].startswith("zorvo:"), err)
        self.assertEqual(out, "")

    def test_unknown_video_driver(self):
        self.assert_one_line_failure({"SDL_VIDEODRIVER": "no-such-driver"})

    def test_x11_without_an_x_server(self):
        # Xvfb takes the lowest free numbers, so one far above with neither
        # socket nor lock file is a display where nothing answers.
        number = next(n for n in range(5000, 6000)
                      if not os.path.exists("/tmp/.X11-unix/X%d" % n)
                      and not os.path.exists("/tmp/.X%d-lock" % n))
        self.assert_one_line_failure({"SDL_VIDEODRIVER": "x11", "DISPLAY": ":%d" % number})


if __name__ == "__main__":
    harness.main()
