"""The picture on a large desktop: under an Xvfb of 1920 x 1080 the window is
1280 x 960 with each frame pixel a 2 x 2 block, --scale 1 gives the plain
picture, fullscreen centres the frame at (320, 60) among black borders, F11
and Alt+Enter go there and back, "Save BMP screenshot" clicked at its scaled
place writes the 640 x 480 frame, a window mapped over the game and removed
again leaves its picture as it was, a hidden window is sent nothing, and
options that are not understood are refused before any window opens.

The plain picture every test holds its own against is the game at rest in
level 1 in today's 640 x 480 window (an Xvfb of 1024 x 768 gives scale 1),
with the pointer off the window."""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmp  # noqa: E402
import game_facts  # noqa: E402
import harness  # noqa: E402
from harness import FULL_HD, Game, Image, wait_until  # noqa: E402

FRAME = (game_facts.frameWidth, game_facts.frameHeight)
SCALE = 2                          # 1920 x 1080: 640N x 480N within 90% of it
FULLSCREEN_ORIGIN = (320, 60)      # (1920 - 1280) / 2, (1080 - 960) / 2
# Off the window, and in fullscreen over a border, away from the screen's edges
# (grabbed, classic SDL warps a pointer that nears them back to the centre).
PARKED = {harness.SCREEN: (1000, 750), FULL_HD: (1900, 1000)}
OVER_BORDER = (100, 540)           # fullscreen window pixels, left of the frame
POINTER_SIZE = 96                  # pixels each way
SAVE_BUTTON = (320, 215)           # frame pixels, the overlay fully open
BUTTON_ROWS = (80, 250)            # frame rows that hold the three buttons
SETTLE_TIMEOUT = 20                # seconds; sanitized builds draw slowly
SURE_PASSES = 3                    # passes after which an input has surely been read
QUIET_SECONDS = 2.2                # two ticks of the overlay's clock


def blocks(shot, origin, scale):
    """The frame read back from a picture in which it lies at origin, each
    pixel a scale x scale block; None unless every block is one colour."""
    ox, oy = origin
    width, height = FRAME
    data = bytearray(width * height * 3)
    for y in range(height):
        rows = [shot.data[((oy + y * scale + k) * shot.width + ox) * 3:
                          ((oy + y * scale + k) * shot.width + ox + width * scale) * 3]
                for k in range(scale)]
        first = rows[0]
        if any(row != first for row in rows[1:]):
            return None
        line = bytearray(width * 3)
        for x in range(width):
            pixel = first[x * scale * 3:x * scale * 3 + 3]
            if first[x * scale * 3:(x + 1) * scale * 3] != pixel * scale:
                return None
            line[x * 3:x * 3 + 3] = pixel
        data[y * width * 3:(y + 1) * width * 3] = line
    return Image(width, height, bytes(data))


def black_outside(shot, origin, scale):
    """How many pixels of the screen shot around the frame are not black."""
    ox, oy = origin
    right, bottom = ox + FRAME[0] * scale, oy + FRAME[1] * scale
    black = lambda r, g, b: (r, g, b) == (0, 0, 0)
    boxes = [(0, 0, shot.width, oy), (0, bottom, shot.width, shot.height - bottom),
             (0, oy, ox, bottom - oy), (right, oy, shot.width - right, bottom - oy)]
    return sum(w * h - shot.count(black, (x, y, w, h)) for x, y, w, h in boxes if w > 0 and h > 0)


def hold(game, *keys):
    """Presses keys together, held until the game has surely read them,
    however slow it is, and releases them in reverse order."""
    for key in keys:
        game.key_down(key)
    try:
        game.wait_passes(SURE_PASSES)
    finally:
        for key in reversed(keys):
            game.key_up(key)


def resting(game, screen):
    """The game's window at rest with the pointer parked off it. Until the
    game's first present the window is flat black, which holds still as
    well as a picture at rest does, so only a painted picture counts."""
    game.wait_for_window()
    game.mouse_move_screen(*PARKED[screen])

    def painted_and_still():
        shot = game.wait_for_still_picture(timeout=SETTLE_TIMEOUT)
        flat = shot.data == shot.data[:3] * (shot.width * shot.height)
        return None if flat else shot
    return wait_until(painted_and_still, SETTLE_TIMEOUT, "the game's picture at rest")


class PlainPicture:
    """The picture at rest at scale 1, taken once for the whole module."""
    image = None

    @classmethod
    def get(cls):
        if cls.image is None:
            with Game() as game:
                cls.image = resting(game, harness.SCREEN)
                if (cls.image.width, cls.image.height) != FRAME:
                    raise AssertionError("the plain window is %dx%d" % (cls.image.width, cls.image.height))
        return cls.image


def fullscreen_frame(game):
    """The frame read back from the fullscreen picture, once the game's
    window covers the desktop and holds the frame at FULLSCREEN_ORIGIN in 2 x
    2 blocks amid black; None while it does not. Without a window manager
    sdl12-compat leaves its fullscreen window where the window was, so the
    frame is looked for from the window's own corner, on the screen."""
    x, y, width, height = game.window_geometry()
    if (width, height) != (1920, 1080):
        return None
    shot = game.capture_screen()
    origin = (x + FULLSCREEN_ORIGIN[0], y + FULLSCREEN_ORIGIN[1])
    if origin[0] + FRAME[0] * SCALE > shot.width or origin[1] + FRAME[1] * SCALE > shot.height:
        raise AssertionError("the fullscreen window lies at (%d, %d), its frame off the screen" % (x, y))
    frame = blocks(shot, origin, SCALE)
    if frame is None or (x, y) == (0, 0) and black_outside(shot, origin, SCALE) != 0:
        return None
    return frame


def fullscreen_shown(game):
    """Waits for the fullscreen window, then parks the pointer over its
    border, where it counts as outside the frame."""
    wait_until(lambda: game.window_geometry()[2:] == (1920, 1080), SETTLE_TIMEOUT,
               "the fullscreen window")
    x, y, _, _ = game.window_geometry()
    game.mouse_move_screen(x + OVER_BORDER[0], y + OVER_BORDER[1])


def plain_problem(frame, pointer=False):
    """Why frame is not the plain picture, or None when it is; with pointer,
    it may differ inside one square the size of the drawn pointer."""
    if frame is None:
        return "not made of uniform 2 x 2 blocks"
    plain = PlainPicture.get()
    differing = [(i // 3 % FRAME[0], i // 3 // FRAME[0]) for i in range(0, len(plain.data), 3)
                 if frame.data[i:i + 3] != plain.data[i:i + 3]]
    if not differing:
        return None
    xs = [x for x, _ in differing]
    ys = [y for _, y in differing]
    if pointer and max(xs) - min(xs) < POINTER_SIZE and max(ys) - min(ys) < POINTER_SIZE:
        return None
    return "%d frame pixels unlike the plain picture, within (%d, %d)-(%d, %d)%s" % (
        len(differing), min(xs), min(ys), max(xs), max(ys), " beyond the pointer" if pointer else "")


def button_rows(shot):
    """The rows of the scaled window that hold the overlay's buttons."""
    top, bottom = (row * SCALE * shot.width * 3 for row in BUTTON_ROWS)
    return shot.data[top:bottom]


def overlay_open(game):
    """A capture of the window once the overlay's buttons stand still, fully
    open (its clock goes on changing the picture every second)."""
    previous = [game.capture()]

    def buttons_still():
        shot = game.capture()
        still = button_rows(shot) == button_rows(previous[0])
        previous[0] = shot
        return shot if still else None
    return wait_until(buttons_still, SETTLE_TIMEOUT, "the overlay's buttons in place")


class ScaledWindowTest(unittest.TestCase):
    def assert_plain(self, frame, what, pointer=False):
        """frame is the plain picture (see plain_problem)."""
        problem = plain_problem(frame, pointer)
        self.assertIsNone(problem, "%s: %s" % (what, problem))

    def assert_comes_plain(self, grab, what, pointer=False):
        """grab() gives the plain picture within the settling time. After a
        display change the new window shows black until the game's next
        present reaches it, which on a busy machine can outlast several
        looks alike, so no still picture decides: the last look is the one
        judged."""
        last = [None]

        def look():
            last[0] = grab()
            return plain_problem(last[0], pointer) is None
        try:
            wait_until(look, SETTLE_TIMEOUT, what)
        except harness.HarnessError:
            pass
        self.assert_plain(last[0], what, pointer)

    def test_window_is_1280_by_960_in_2x2_blocks_and_scale_1_is_the_plain_picture(self):
        with Game(screen=FULL_HD) as game:
            shot = resting(game, FULL_HD)
            self.assertEqual(game.window_size(), (1280, 960))
            self.assertEqual((shot.width, shot.height), (1280, 960))
            self.assert_plain(blocks(shot, (0, 0), SCALE), "scale 2")
        with Game(screen=FULL_HD, args=["--scale", "1"]) as game:
            shot = resting(game, FULL_HD)
            self.assertEqual(game.window_size(), FRAME)
            self.assertFalse(shot.differs(PlainPicture.get()), "--scale 1 differs from the plain picture")

    def test_fullscreen_centres_the_frame_at_320_60_with_black_borders(self):
        with Game(screen=FULL_HD, args=["--fullscreen"]) as game:
            game.wait_for_window()
            fullscreen_shown(game)
            self.assert_comes_plain(lambda: fullscreen_frame(game), "fullscreen")
            self.assertEqual(game.terminate(), 0, game.stderr_text())

    def test_f11_and_alt_enter_go_to_fullscreen_and_back(self):
        for keys in (["F11"], ["alt", "Return"]):
            with self.subTest(keys="+".join(keys)), Game(screen=FULL_HD) as game:
                resting(game, FULL_HD)
                for step in ("fullscreen", "window"):
                    hold(game, *keys)
                    # The keys reached neither the player nor the overlay.
                    # sdl12-compat's fullscreen mouse is relative and follows
                    # no pointer that xdotool moves: its drawn pointer may
                    # stay where it was, inside the frame.
                    if step == "fullscreen":
                        fullscreen_shown(game)
                        self.assert_comes_plain(lambda: fullscreen_frame(game), step, pointer=True)
                    else:
                        wait_until(lambda: game.window_geometry()[2:] == (1280, 960), SETTLE_TIMEOUT,
                                   "the 1280 x 960 window back")
                        game.mouse_move_screen(*PARKED[FULL_HD])
                        self.assert_comes_plain(lambda: blocks(game.capture(), (0, 0), SCALE), step)
                self.assertEqual(game.terminate(), 0, game.stderr_text())

    def test_save_clicked_at_its_scaled_place_writes_the_640_by_480_frame(self):
        with Game(screen=FULL_HD) as game:
            resting(game, FULL_HD)
            hold(game, "Escape")
            overlay_open(game)
            game.mouse_move(SAVE_BUTTON[0] * SCALE, SAVE_BUTTON[1] * SCALE)
            game.mouse_down()
            try:
                # Held until the game has surely read it, however slow.
                game.wait_passes(SURE_PASSES)
            finally:
                game.mouse_up()
            path = os.path.join(game.workdir, "screenshot1.bmp")

            def saved():
                try:
                    return bmp.read_bmp_rgb(path)
                except (OSError, ValueError, IndexError):
                    return None
            width, height, rows = wait_until(saved, SETTLE_TIMEOUT, "screenshot1.bmp")
            self.assertEqual((width, height), FRAME)
            frame = Image(width, height, bytes(v for row in rows for pixel in row for v in pixel))
            self.assert_plain(frame, "the screenshot")
            self.assertEqual(game.terminate(), 0, game.stderr_text())

    def test_a_window_mapped_over_the_game_and_removed_leaves_its_picture(self):
        with Game(screen=FULL_HD) as game:
            before = resting(game, FULL_HD)
            self.assert_plain(blocks(before, (0, 0), SCALE), "before")
            x, y, width, height = game.window_geometry()
            cover = subprocess.Popen(
                ["xmessage", "-geometry", "%dx%d+%d+%d" % (width, height, x, y), "covering"],
                env=game.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL, preexec_fn=harness._die_with_parent)
            try:
                wait_until(lambda: game.capture().differs(before), SETTLE_TIMEOUT, "the game covered")
            finally:
                cover.terminate()
                cover.wait()
            after = game.wait_for_picture(lambda shot: not shot.differs(before), SETTLE_TIMEOUT,
                                          "the game's picture back")
            self.assert_plain(blocks(after, (0, 0), SCALE), "after")
            self.assertEqual(game.terminate(), 0, game.stderr_text())

    def test_a_hidden_window_is_sent_nothing_the_music_plays_and_it_comes_back_at_once(self):
        # The overlay's clock changes the picture every second, so a shown
        # window is sent something every second.
        with harness.tempfile.TemporaryDirectory() as sound:
            audio = os.path.join(sound, "audio.raw")
            # Classic SDL keeps the screensaver off with a request of its
            # own every 5 s; allowed to sleep, only the game's presents count.
            env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": audio, "SDL_VIDEO_ALLOW_SCREENSAVER": "1"}
            with Game(screen=FULL_HD, env=env) as game:
                resting(game, FULL_HD)
                hold(game, "Escape")
                game.mouse_move_screen(*PARKED[FULL_HD])
                before = overlay_open(game)
                writes = game_writes(game)
                wait_until(lambda: game_writes(game) > writes, SETTLE_TIMEOUT, "the shown clock sent")

                game._x("xdotool", "windowunmap", "--sync", str(game.window))
                # Whatever SDL says to the X server about the unmapping first.
                quiet_since = [time.monotonic(), game_writes(game)]

                def quiet():
                    now, count = time.monotonic(), game_writes(game)
                    if count != quiet_since[1]:
                        quiet_since[:] = [now, count]
                    return now - quiet_since[0] >= QUIET_SECONDS / 2
                wait_until(quiet, SETTLE_TIMEOUT, "the hidden game quiet")
                writes, heard = game_writes(game), os.path.getsize(audio)
                began = time.monotonic()
                while time.monotonic() - began < QUIET_SECONDS:
                    self.assertTrue(game.is_running(), game.stderr_text())
                    time.sleep(harness.POLL_INTERVAL)
                self.assertEqual(game_writes(game), writes, "the hidden game sent the display something")
                self.assertGreater(os.path.getsize(audio), heard, "the music stopped")

                game._x("xdotool", "windowmap", "--sync", str(game.window))
                game.wait_for_picture(lambda shot: button_rows(shot) == button_rows(before),
                                      SETTLE_TIMEOUT, "the overlay back on the window")
                self.assertEqual(game.terminate(), 0, game.stderr_text())


def game_writes(game):
    """Write calls of the game's main thread so far: every request to the X
    server, and nothing else while no file is written."""
    with open("/proc/%d/task/%d/io" % (game.proc.pid, game.proc.pid)) as f:
        for line in f:
            if line.startswith("syscw:"):
                return int(line.split()[1])
    raise AssertionError("no syscw for the game")


class CommandLineTest(unittest.TestCase):
    # No X server at all: a game that tried to open its window would fail
    # with status 1 and its own line.
    def test_help_prints_the_options_and_controls_and_exits_zero(self):
        status, out, err = harness.run_game(args=["--help"])
        self.assertEqual(status, 0, err)
        self.assertEqual(err, "")
        for word in ("--scale N", "--fullscreen", "--window", "F11 or Alt+Enter", "Escape"):
            self.assertIn(word, out)

    def test_bad_options_are_refused_with_one_usage_line(self):
        for args in (["--bogus"], ["--scale"], ["--scale", "0"], ["--scale", "9"], ["--scale", "x"],
                     ["--scale=2.5"], ["-f"], ["level2"], ["--fullscreen", "--bogus"]):
            with self.subTest(args=args):
                status, out, err = harness.run_game(args=args)
                self.assertEqual(status, 2, err)
                self.assertEqual(out, "")
                lines = err.splitlines()
                self.assertEqual(len(lines), 1, err)
                self.assertTrue(lines[0].startswith("usage: zorvo "), err)


if __name__ == "__main__":
    harness.main()
