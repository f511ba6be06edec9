"""The journey's end in a real window: the body comes to rest in the last
screen's hollow, the closing appears after it has lain still there a while,
the music falls silent under it, and both go when the player rolls away."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import Game, wait_until  # noqa: E402

# Over the hollow of the last screen, in world units: the body drops in.
START = ("13", "264", "208")
# The closing's rows: tops from 110, 30 apart, up to 46 glyphs of 11 pixels.
CLOSING_BOX = (40, 110, 46 * 11, 3 * 30 + 21)  # x, y, width, height
SKY = (300, 10)           # a pixel of the white background, over the story
WHITE = (255, 255, 255)
CLOSING_INK = 200         # dark pixels: its four lines draw several thousand
CLOSING_TIMEOUT = 20      # seconds: the fall, the settling, two still seconds, a slow build
# The disk writer paces itself, not by the clock: its file runs behind the
# game by a varying lag, so the sound is waited for, never timed.


def dark(r, g, b):
    return max(r, g, b) < 110


def closing_ink(shot):
    return shot.count(lambda r, g, b: dark(r, g, b), CLOSING_BOX)




class EndingTest(unittest.TestCase):
    def setUp(self):
        self.binary = os.environ.get("ZORVO_AT")
        self.assertTrue(self.binary, "ZORVO_AT is not set; CTest sets it")

    def test_the_closing_comes_after_the_body_rests_in_the_hollow_and_goes_when_it_rolls_away(self):
        with harness.tempfile.TemporaryDirectory() as sound:
            audio = os.path.join(sound, "audio.raw")
            env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": audio}
            with Game(binary=self.binary, args=START, env=env) as game:
                game.wait_for_window()
                first = game.wait_for_picture(lambda shot: shot.pixel(*SKY) == WHITE, what="the scene drawn")
                # Still falling, or just landed: no closing yet.
                self.assertEqual(closing_ink(first), 0)
                wait_until(lambda: harness.loudest_recent(audio) > 0, CLOSING_TIMEOUT, "the music playing")
                game.wait_for_picture(lambda shot: closing_ink(shot) > CLOSING_INK, CLOSING_TIMEOUT,
                                      "the closing over the resting body")
                wait_until(lambda: harness.loudest_recent(audio) == 0, CLOSING_TIMEOUT, "the music faded out")
                self.assertGreater(closing_ink(game.capture()), CLOSING_INK, "the closing went of itself")

                game.key_down("Left")
                try:
                    game.wait_for_picture(lambda shot: closing_ink(shot) == 0, CLOSING_TIMEOUT,
                                          "the closing gone as the body rolls away")
                finally:
                    game.key_up("Left")
                wait_until(lambda: harness.loudest_recent(audio) > 0, CLOSING_TIMEOUT,
                           "the music back")
                self.assertEqual(game.terminate(), 0, game.stderr_text())


if __name__ == "__main__":
    harness.main()
