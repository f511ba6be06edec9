"""The installed game, started the way the desktop menu starts it.

The build is installed into a temporary prefix; the menu entry's command is
looked up in that prefix and run from an unrelated folder with a temporary
XDG_DATA_HOME and XDG_CACHE_HOME. The game must find its level, its music and
its overlay kit through the player's folder, and its screenshot must land
there.
"""

import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmp  # noqa: E402
import game_facts  # noqa: E402
import harness  # noqa: E402
from harness import Game, wait_until  # noqa: E402

APP_ID = "org.example.zorvo"
PIXELS_PER_UNIT = 2
SAVE_BUTTON = (320, 215)        # window pixels, "Save BMP screenshot" when fully open
BUTTON_ROWS = (0, 90, 640, 180)  # box the three buttons settle in
STORY_BOX = (40, 50, 560, 90)    # where the first lines of the story are drawn
STORY_INK = 500                  # pixels: far more than stray edges, less than one short line
PARKED_POINTER = (600, 40)       # window pixels, where the pointer image hides no wall
POINTER_REACH = 64               # pixels around the pointer that its image may cover


def find_build_dir(binary):
    folder = os.path.dirname(os.path.abspath(binary))
    while not os.path.exists(os.path.join(folder, "CMakeCache.txt")):
        parent = os.path.dirname(folder)
        if parent == folder:
            raise AssertionError("no CMake build folder above %s" % binary)
        folder = parent
    return folder


def level_walls(media, level):
    """(x, y) of every solid world unit of a level map: raw value not 0."""
    _, _, rows = bmp.read_bmp_values(os.path.join(media, "Game", "level%d.bmp" % level))
    return [(x, y) for y, row in enumerate(rows) for x, v in enumerate(row) if v != 0]


def wall_drawn(is_black, x, y):
    """Walls are painted last (the pointer aside), black, two pixels a unit."""
    sx, sy = x * PIXELS_PER_UNIT, y * PIXELS_PER_UNIT
    return is_black(sx, sy) and is_black(sx + 1, sy + 1)


def crop(shot, box):
    x0, y0, w, h = box
    rows = b"".join(shot.data[((y0 + y) * shot.width + x0) * 3:((y0 + y) * shot.width + x0 + w) * 3]
                    for y in range(h))
    return harness.Image(w, h, rows)


def open_files(pid):
    """Paths of the files a process has open; fds closing meanwhile are skipped."""
    fds = "/proc/%d/fd" % pid
    paths = set()
    for fd in os.listdir(fds):
        try:
            paths.add(os.readlink(os.path.join(fds, fd)))
        except OSError:
            pass
    return paths


def tree(root):
    return {os.path.relpath(os.path.join(d, n), root)
            for d, dirs, files in os.walk(root) for n in dirs + files}


class InstalledGameTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="zorvo installed ")
        self.addCleanup(shutil.rmtree, self.work)
        self.prefix = os.path.join(self.work, "pre fix")
        subprocess.run([shutil.which("cmake") or "cmake", "--install",
                        find_build_dir(harness.BINARY), "--prefix", self.prefix],
                       check=True, stdout=subprocess.DEVNULL)

    def menu_command(self):
        """The launcher that the installed menu entry's Exec names."""
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(self.prefix, "share/applications", APP_ID + ".desktop"))
        command = entry["Desktop Entry"]["Exec"].split()[0]
        found = shutil.which(command, path=os.path.join(self.prefix, "bin"))
        self.assertIsNotNone(found, "Exec=%s is not in the installed bin/" % command)
        return found

    def wait_for_first_level(self, game, walls):
        """Polls until every wall unit of level 1 is drawn (the first frames
        may still show the window's empty content or the pointer elsewhere)
        and returns that capture."""
        px, py = PARKED_POINTER
        visible = [(x, y) for x, y in walls
                   if not (abs(x * PIXELS_PER_UNIT - px) < POINTER_REACH
                           and abs(y * PIXELS_PER_UNIT - py) < POINTER_REACH)]
        undrawn = [visible]

        def level_shown(shot):
            undrawn[0] = [(x, y) for x, y in visible
                          if not wall_drawn(lambda sx, sy: shot.pixel(sx, sy) == (0, 0, 0), x, y)]
            return not undrawn[0] and shot.count(lambda r, g, b: (r, g, b) == (255, 255, 255)) > 0
        try:
            scene = game.wait_for_picture(level_shown, what="level 1 drawn")
        except harness.HarnessError:
            self.fail("%d of %d wall units of level 1 never drawn, first %s"
                      % (len(undrawn[0]), len(visible), undrawn[0][:3]))
        # The story is drawn with the overlay kit's font, so ink there means
        # Media/Pavilux was read too.
        ink = scene.count(lambda r, g, b: (r, g, b) != (255, 255, 255), STORY_BOX)
        self.assertGreater(ink, STORY_INK, "no story text on the first screen")
        return scene

    def test_menu_command_plays_from_the_players_folder(self):
        data_home = os.path.join(self.work, "data home")
        # The libraries' own caches (Mesa keeps its shaders there) go here
        # rather than into HOME, which then shows what the game itself writes.
        cache_home = os.path.join(self.work, "cache home")
        home = os.path.join(self.work, "home")
        elsewhere = os.path.join(self.work, "some where")
        for folder in (data_home, cache_home, home, elsewhere):
            os.mkdir(folder)
        installed = tree(self.prefix)
        media = os.path.join(self.prefix, "share/zorvo/Media")
        player = os.path.join(data_home, "zorvo")

        with Game(binary=self.menu_command(), workdir=elsewhere,
                  env={"XDG_DATA_HOME": data_home, "XDG_CACHE_HOME": cache_home,
                       "HOME": home}) as game:
            game.wait_for_window()
            self.assertEqual(game.window_name(), "Zorvo")
            # Installed, the game has no run path into the build: the tests'
            # environment must bring it the library the build compiled against.
            self.assertEqual(game.sdl_library(), os.environ.get("ZORVO_SDL_LIBRARY"))
            self.assertEqual(os.readlink(os.path.join(player, "Media")), os.path.realpath(media))

            # The music streams from its file for the whole run.
            music = os.path.realpath(os.path.join(media, "Game", "Ethereal Winds.ogg"))
            wait_until(lambda: music in open_files(game.proc.pid),
                       harness.WINDOW_TIMEOUT, "the music file open")

            walls = level_walls(media, 1)
            self.assertTrue(walls, "level 1 has no walls")
            game.mouse_move(*PARKED_POINTER)
            scene = self.wait_for_first_level(game, walls)

            game.mouse_move(*SAVE_BUTTON)
            game.key_down("Escape")
            try:
                game.wait_for_picture(lambda shot: shot.differs(scene), what="the overlay opening")
            finally:
                game.key_up("Escape")
            # Fully open once the buttons stop sliding.
            game.wait_for_still_picture(lambda shot: crop(shot, BUTTON_ROWS).data,
                                        what="the overlay fully open")

            game.click(*SAVE_BUTTON)
            shot_path = os.path.join(player, "screenshot1.bmp")
            wait_until(lambda: os.path.exists(shot_path), harness.EXIT_TIMEOUT,
                       "screenshot1.bmp in the player's folder")
            status = game.terminate()
            self.assertEqual(status, 0, game.stderr_text())

        # The picture saved is the frame the game showed when Escape came,
        # without the pointer.
        width, height, rows = bmp.read_bmp_values(shot_path)
        self.assertEqual((width, height), (game_facts.frameWidth, game_facts.frameHeight))
        undrawn = [w for w in walls if not wall_drawn(lambda sx, sy: rows[sy][sx] == 0, *w)]
        self.assertEqual(undrawn[:3], [], "walls missing from the screenshot")
        self.assertEqual(sorted(os.listdir(player)), ["Media", "screenshot1.bmp"])
        self.assertEqual(os.listdir(elsewhere), [])
        self.assertEqual(os.listdir(home), [], "XDG_DATA_HOME is set, HOME stays untouched")
        self.assertEqual(tree(self.prefix), installed, "the installation stays as installed")


    def test_menu_command_hands_the_game_its_options(self):
        home = os.path.join(self.work, "home")
        os.mkdir(home)
        env = {"HOME": home}
        status, out, err = harness.run_game(env, binary=self.menu_command(), args=["--help"])
        self.assertEqual((status, err), (0, ""))
        self.assertIn("--scale N", out)
        status, out, err = harness.run_game(env, binary=self.menu_command(), args=["--scale", "9"])
        self.assertEqual(status, 2, err)
        self.assertTrue(err.startswith("usage: zorvo "), err)
        self.assertEqual(out, "")


if __name__ == "__main__":
    harness.main()
