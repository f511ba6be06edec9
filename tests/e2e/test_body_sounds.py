"""The body's sounds in a real window, heard through SDL's disk writer. Each
game runs in a folder whose Media holds the levels, the overlay kit and one
of the body's sounds, but not the music track (the game plays on without
it): silence is the baseline, and any sound in the recording is that one.

The disk writer paces itself, not by the clock (classic SDL writes a buffer
of 46 ms every 150 ms), so a sound is waited for, never timed; and silence
is judged only over a stretch the writer has been seen to write."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_facts  # noqa: E402
import harness  # noqa: E402
from harness import Game, wait_until  # noqa: E402

BODY = (game_facts.bodyGrey,) * 3  # the body's fill
POINTER_AT = (620, 460)     # window pixels: over the floor, below where the body goes
RISE_PIXELS = 40            # how far its top must rise to count as a jump (a jump rises some 128)
SOUND_TIMEOUT = 30          # seconds for a sound to reach the recording, or for the picture to show a step
# A second of the device's sound at the higher rate either SDL 1.2 runs it at
# (sdl12-compat's SDL 2 may run it at 44100 Hz, 16-bit stereo), two seconds at
# 22050: well past the jump's 0.45 s.
HEARD_BYTES = 44100 * 4
# Over the hollow of the last screen, in world units: the body drops in.
HOLLOW_START = ("13", "264", "208")
CLOSING_BOX = (40, 110, 46 * 11, 3 * 30 + 21)  # x, y, width, height of the closing's rows
CLOSING_INK = 200           # dark pixels: its four lines draw several thousand


def body_top(shot):
    box = shot.bounds(lambda r, g, b: (r, g, b) == BODY)
    return box[1] if box else None


def media_with(folder, sound):
    """A Media folder in `folder` with every level and the overlay kit from
    the repository, and of the sounds only `sound` (a file name in Game)."""
    source = os.path.join(harness.SOURCE_DIR, "Media")
    media = os.path.join(folder, "Media")
    os.makedirs(os.path.join(media, "Game"))
    os.symlink(os.path.join(source, "Pavilux"), os.path.join(media, "Pavilux"))
    for name in os.listdir(os.path.join(source, "Game")):
        if name.startswith("level") or name == sound:
            os.symlink(os.path.join(source, "Game", name), os.path.join(media, "Game", name))
    return media


class BodySoundsTest(unittest.TestCase):
    def start(self, sound, binary=None, args=()):
        """A game with `sound` alone, its sound written to self.audio."""
        scratch = harness.tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.audio = os.path.join(scratch.name, "audio.raw")
        game = Game(binary=binary, media=media_with(scratch.name, sound), args=args,
                    env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": self.audio})
        self.addCleanup(game.close)
        game.wait_for_window()
        return game

    def written(self):
        return os.path.getsize(self.audio) if os.path.exists(self.audio) else 0

    def heard(self):
        return harness.loudest_since(self.audio) if os.path.exists(self.audio) else 0

    def wait_for_rest(self, game):
        """The body's top once the picture holds still with the body in it."""
        game.mouse_move(*POINTER_AT)
        shot = wait_until(lambda: (lambda s: s if body_top(s) is not None else None)(
            game.wait_for_still_picture(lambda s: body_top(s), SOUND_TIMEOUT)), SOUND_TIMEOUT, "the body at rest")
        return body_top(shot)

    def jump(self, game, rest):
        """Space, then the body seen in the air and back at rest."""
        game.press("space")
        game.wait_for_picture(lambda s: (body_top(s) or rest) < rest - RISE_PIXELS, SOUND_TIMEOUT, "the jump")
        wait_until(lambda: self.wait_for_rest(game) == rest, SOUND_TIMEOUT, "the body down again")

    def test_a_jump_is_heard_and_a_muted_one_is_not(self):
        game = self.start("jump.ogg")
        rest = self.wait_for_rest(game)
        wait_until(lambda: self.written() > 0, SOUND_TIMEOUT, "the recording started")
        self.assertEqual(self.heard(), 0, "a sound before any jump")

        game.press("m")
        self.jump(game, rest)
        landed_at = self.written()
        wait_until(lambda: self.written() >= landed_at + HEARD_BYTES, SOUND_TIMEOUT,
                   "the writer past the muted jump")
        self.assertEqual(self.heard(), 0, "the muted jump sounded")

        game.press("m")
        game.press("space")
        wait_until(self.heard, SOUND_TIMEOUT, "the jump heard")
        self.assertEqual(game.terminate(), 0, game.stderr_text())

    def test_the_landing_at_the_start_is_heard(self):
        # The first screen's floor lies 65 units under the start: a fall.
        game = self.start("land.ogg")
        wait_until(self.heard, SOUND_TIMEOUT, "the landing heard")
        self.assertEqual(game.terminate(), 0, game.stderr_text())

    def test_the_settling_is_heard_as_the_closing_comes(self):
        binary = os.environ.get("ZORVO_AT")
        self.assertTrue(binary, "ZORVO_AT is not set; CTest sets it")
        game = self.start("settle.ogg", binary=binary, args=HOLLOW_START)
        game.wait_for_picture(
            lambda s: s.count(lambda r, g, b: max(r, g, b) < 110, CLOSING_BOX) > CLOSING_INK,
            SOUND_TIMEOUT, "the closing")
        wait_until(self.heard, SOUND_TIMEOUT, "the settling heard")
        self.assertEqual(game.terminate(), 0, game.stderr_text())


if __name__ == "__main__":
    harness.main()
