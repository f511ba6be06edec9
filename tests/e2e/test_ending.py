"""The journey's end in a real window: holding Right against the end wall
brings nothing; once the player lets go the closing lines fade in one by
one, then the card, while the music falls silent; a key press takes it all
away at once and the music comes back."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_facts  # noqa: E402
import harness  # noqa: E402
from harness import Game, wait_until  # noqa: E402

# Over the hollow of the last screen, in world units: the body drops in.
START = ("13", "264", "208")
# The closing's rows (tops from 110, 30 apart, up to 46 glyphs of 11 pixels)
# and the card, as x, y, width, height in window pixels.
LINE_BOXES = [(40, 110 + 30 * k, 46 * 11 + 4, 21) for k in range(3)]
CARD_BOX = (240, 6, 320, 96)
# The grey of the body, the hollow's corner of the screen where it lies, and
# where its centre is when pushed against the end wall: within a few pixels
# of x 546.
BODY = bytes((game_facts.bodyGrey,) * 3)
HOLLOW_BOX = (400, 360, 240, 120)
AGAINST_THE_WALL = 540       # pixels: the body's centre lies right of this
POINTER_AT = (320, 300)      # over the middle hall, clear of all text
HOLD_SECONDS = 5             # held against the wall, polling the frames
MIN_LOOKS = 3                # frames looked at during the hold, at least
# The darkest channel in a box: 255 is bare paper, below PAPER some ink has
# come, below IN the ink is whole (a glyph's core is black).
PAPER = 230
IN = 40
TIMEOUT = 40                 # seconds: the wait, the lines at a reading pace, the card
# The disk writer paces itself, not by the clock: its file runs behind the
# game by a varying lag, so the sound is waited for, never timed.


def darkest(shot, box):
    x, y, w, h = box
    return min(min(shot.data[((y + r) * shot.width + x) * 3:((y + r) * shot.width + x + w) * 3])
               for r in range(h))


def stage(shot):
    """Each closing row and the card as 0 (bare), 1 (fading in) or 2 (in)."""
    def level(box):
        d = darkest(shot, box)
        return 0 if d >= PAPER else (2 if d < IN else 1)
    return tuple(level(box) for box in LINE_BOXES + [CARD_BOX])


def body_centre_x(shot):
    """The middle of the body's grey across the hollow's corner, or 0."""
    x0, y0, w, h = HOLLOW_BOX
    xs = [x for y in range(y0, y0 + h) for x in range(x0, x0 + w)
          if shot.data[(y * shot.width + x) * 3:(y * shot.width + x + 1) * 3] == BODY]
    return (min(xs) + max(xs)) / 2 if xs else 0


class EndingTest(unittest.TestCase):
    def setUp(self):
        self.binary = os.environ.get("ZORVO_AT")
        self.assertTrue(self.binary, "ZORVO_AT is not set; CTest sets it")

    def test_letting_go_in_the_hollow_brings_the_closing_and_any_key_takes_it_away(self):
        with harness.tempfile.TemporaryDirectory() as sound:
            audio = os.path.join(sound, "audio.raw")
            env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": audio}
            with Game(binary=self.binary, args=START, env=env) as game:
                game.wait_for_window()
                game.mouse_move(*POINTER_AT)

                # Pushing into the end wall: the body lies still against it,
                # and nothing of the closing comes, however long.
                game.key_down("Right")
                try:
                    # Whatever began before the key was read has gone by now.
                    game.wait_passes()
                    game.wait_for_picture(
                        lambda shot: body_centre_x(shot) > AGAINST_THE_WALL, TIMEOUT,
                        "the body pushed against the end wall")
                    wait_until(lambda: harness.loudest_recent(audio) > 0, TIMEOUT, "the music playing")
                    looks = 0
                    deadline = time.monotonic() + HOLD_SECONDS
                    while time.monotonic() < deadline:
                        shot = game.capture()
                        self.assertEqual(stage(shot), (0, 0, 0, 0), "the closing came while Right was held")
                        self.assertGreater(body_centre_x(shot), AGAINST_THE_WALL)
                        looks += 1
                    self.assertGreaterEqual(looks, MIN_LOOKS)
                    self.assertGreater(harness.loudest_recent(audio), 0, "the music left while Right was held")
                finally:
                    game.key_up("Right")

                # Let go: the lines arrive one at a time, each fading in, and
                # then the card, never going back.
                stages = []

                def card_in():
                    now = stage(game.capture())
                    if not stages or stages[-1] != now:
                        stages.append(now)
                    return now[-1] == 2
                wait_until(card_in, TIMEOUT, "the card in full")
                for earlier, later in zip(stages, stages[1:]):
                    self.assertTrue(all(a <= b for a, b in zip(earlier, later)),
                                    "the closing went back: %s" % stages)
                for now in stages:
                    # A row gets ink only once the row before it is in, the
                    # card only once every row that has ink is in.
                    rows, card = now[:-1], now[-1]
                    for k in range(1, len(rows)):
                        self.assertTrue(rows[k] == 0 or rows[k - 1] == 2, "rows out of turn: %s" % stages)
                    self.assertTrue(card == 0 or all(r in (0, 2) for r in rows), "card too soon: %s" % stages)
                between = [s for s in stages if s != (0, 0, 0, 0) and s[-1] == 0]
                self.assertGreaterEqual(len(between), 2, "fewer than two stages before the card: %s" % stages)
                self.assertIn(1, [level for s in stages for level in s], "no frame in a fade: %s" % stages)
                self.assertEqual(stages[-1][0], 2)
                wait_until(lambda: harness.loudest_recent(audio) == 0, TIMEOUT, "the music faded out")

                # A roll: back to play from where the body lies, the text gone
                # in the pass that read the key, and the music on its way back.
                game.key_down("Left")
                try:
                    game.wait_passes()
                    self.assertEqual(stage(game.capture()), (0, 0, 0, 0), "the closing stayed after Left")
                    wait_until(lambda: harness.loudest_recent(audio) > 0, TIMEOUT, "the music back")
                finally:
                    game.key_up("Left")
                self.assertEqual(game.terminate(), 0, game.stderr_text())


if __name__ == "__main__":
    harness.main()
