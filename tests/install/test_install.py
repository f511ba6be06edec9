"""The installation, without a window.

Installs the build into a temporary prefix whose path has a space in it and
checks the tree: icons, menu entry and metadata where desktops look for them.
Then puts a small stand-in in place of the game program that reports where
and how it was started, and runs the launcher the way a menu would: from an
unrelated folder, with a chosen environment.

Usage: test_install.py CMAKE BUILD_DIR VERSION GAME_IN_PREFIX LAUNCHER_IN_PREFIX
"""

import gzip
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

CMAKE, BUILD_DIR, VERSION, GAME_IN_PREFIX, LAUNCHER_IN_PREFIX = sys.argv[1:6]
APP_ID = "org.example.zorvo"
ICON_SIZES = (48, 128, 256)

# Prints what the launcher handed over, then ends with the status it is told.
STAND_IN = """#!/bin/sh
printf 'cwd=%s\\n' "$(pwd -P)"
printf 'media=%s\\n' "$(cd Media && pwd -P)"
for a in "$@"; do printf 'arg=%s\\n' "$a"; done
exit "${STAND_IN_STATUS:-0}"
"""


def tree(root):
    """Every path below root, links not followed."""
    found = set()
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


class InstalledCase(unittest.TestCase):
    """Installs the build once per class into a prefix with a space in it."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="zorvo install ")
        # Removed even when the install below fails.
        cls.addClassCleanup(shutil.rmtree, cls.work)
        cls.installed = os.path.join(cls.work, "pre fix")
        subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", cls.installed],
                       check=True, stdout=subprocess.DEVNULL)


class InstalledTreeTest(InstalledCase):
    def path(self, relative):
        return os.path.join(self.installed, relative)

    def test_programs_and_data(self):
        for program in (LAUNCHER_IN_PREFIX, GAME_IN_PREFIX):
            with self.subTest(program=program):
                self.assertTrue(os.access(self.path(program), os.X_OK))
        for name in ["Game/level%d.bmp" % n for n in range(1, 14)] + [
                "Game/Ethereal Winds.ogg", "Game/jump.ogg", "Game/land.ogg", "Game/settle.ogg",
                "Pavilux/Font.png", "Pavilux/Button.png",
                "Pavilux/TopBottomBorder.png", "Pavilux/Cursor.png"]:
            with self.subTest(name=name):
                self.assertTrue(os.path.isfile(self.path("share/zorvo/Media/" + name)))

    def test_icons_have_the_sizes_their_folders_name(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                with open(self.path("share/icons/hicolor/%dx%d/apps/zorvo.png" % (size, size)), "rb") as f:
                    head = f.read(24)
                self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", head[16:24]), (size, size))
        svg = ElementTree.parse(self.path("share/icons/hicolor/scalable/apps/zorvo.svg"))
        self.assertEqual(svg.getroot().tag, "{http://www.w3.org/2000/svg}svg")

    def test_desktop_validators_accept_the_tree(self):
        # Checks the menu entry, the metadata and that they name each other.
        appstreamcli = shutil.which("appstreamcli")
        self.assertIsNotNone(appstreamcli, "appstreamcli is missing; run scripts/setup")
        run = subprocess.run([appstreamcli, "validate-tree", "--no-net", self.installed],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertTrue(os.path.isfile(self.path("share/applications/%s.desktop" % APP_ID)))
        self.assertTrue(os.path.isfile(self.path("share/metainfo/%s.metainfo.xml" % APP_ID)))

    def test_every_version_is_the_projects(self):
        metainfo = ElementTree.parse(self.path("share/metainfo/%s.metainfo.xml" % APP_ID))
        self.assertEqual(metainfo.find("releases/release").get("version"), VERSION)
        with gzip.open(self.path("share/doc/zorvo/changelog.gz"), "rt") as f:
            self.assertEqual(re.match(r"zorvo \((.*?)\)", f.readline()).group(1), VERSION)
        with gzip.open(self.path("share/man/man6/zorvo.6.gz"), "rt") as f:
            self.assertIn('"Zorvo %s"' % VERSION, f.readline())


class LauncherTest(InstalledCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        game = os.path.join(cls.installed, GAME_IN_PREFIX)
        os.remove(game)
        with open(game, "w") as f:
            f.write(STAND_IN)
        os.chmod(game, 0o755)

    def setUp(self):
        self.case = tempfile.mkdtemp(dir=self.work, prefix="case ")
        self.elsewhere = self.folder("some where")
        self.home = self.folder("home dir")
        self.prefix = self.installed

    def folder(self, name):
        path = os.path.join(self.case, name)
        os.makedirs(path)
        return path

    def media(self):
        return os.path.realpath(os.path.join(self.prefix, "share/zorvo/Media"))

    def launch(self, env, *args, via=None, status=0):
        launcher = via or os.path.join(self.prefix, LAUNCHER_IN_PREFIX)
        env = dict(env, PATH=os.environ["PATH"], STAND_IN_STATUS=str(status))
        return subprocess.run([launcher, *args], cwd=self.elsewhere, env=env,
                              capture_output=True, text=True, timeout=60)

    def assertStarted(self, run, folder, status=0, args=()):
        self.assertEqual(run.returncode, status, run.stderr)
        expected = ["cwd=" + os.path.realpath(folder), "media=" + self.media()]
        expected += ["arg=" + a for a in args]
        self.assertEqual(run.stdout.splitlines(), expected)
        self.assertTrue(os.path.isdir(os.path.join(folder, "Media", "Game")))

    def assertRefused(self, run, words):
        self.assertNotEqual(run.returncode, 0)
        self.assertEqual(run.stdout, "", "the game must not start")
        self.assertIn("zorvo:", run.stderr)
        for word in words:
            self.assertIn(word, run.stderr)

    def test_home_folder_is_made_entered_and_linked(self):
        before = tree(self.case)
        run = self.launch({"HOME": self.home}, "two words", "x", status=7)
        folder = os.path.join(self.home, ".local/share/zorvo")
        self.assertStarted(run, folder, status=7, args=("two words", "x"))
        self.assertEqual(stat.S_IMODE(os.stat(folder).st_mode), 0o700)
        # Nothing but the folder, the folders on the way to it and the link.
        made = tree(self.case) - before
        home = os.path.basename(self.home)
        self.assertEqual(made, {os.path.join(home, p) for p in (
            ".local", ".local/share", ".local/share/zorvo", ".local/share/zorvo/Media")})

    def test_data_home_wins_over_home_unless_relative(self):
        data_home = self.folder("my data")
        run = self.launch({"HOME": self.home, "XDG_DATA_HOME": data_home})
        self.assertStarted(run, os.path.join(data_home, "zorvo"))
        self.assertEqual(os.listdir(self.home), [])
        # The XDG rules call a relative path invalid: it is ignored.
        run = self.launch({"HOME": self.home, "XDG_DATA_HOME": "relative/data"})
        self.assertStarted(run, os.path.join(self.home, ".local/share/zorvo"))
        self.assertFalse(os.path.exists(os.path.join(self.elsewhere, "relative")))

    def test_without_a_home_nothing_is_written(self):
        before = tree(self.case)
        for env in ({}, {"HOME": ""}, {"HOME": "home"}, {"XDG_DATA_HOME": "", "HOME": ""}):
            with self.subTest(env=env):
                self.assertRefused(self.launch(env), ["HOME"])
        self.assertEqual(tree(self.case), before)

    def test_stale_link_is_pointed_at_this_installation(self):
        folder = os.path.join(self.home, ".local/share/zorvo")
        os.makedirs(folder)
        link = os.path.join(folder, "Media")
        for old in ("/nonexistent/share/zorvo/Media", self.elsewhere):
            with self.subTest(old=old):
                if os.path.lexists(link):
                    os.remove(link)
                os.symlink(old, link)
                self.assertStarted(self.launch({"HOME": self.home}), folder)
                self.assertEqual(os.readlink(link), self.media())
                self.assertTrue(os.path.isdir(self.elsewhere), "the old target stays")

    def test_a_real_media_folder_is_never_touched(self):
        folder = os.path.join(self.home, ".local/share/zorvo")
        own = os.path.join(folder, "Media")
        os.makedirs(os.path.join(own, "Game"))
        with open(os.path.join(own, "Game", "mine.txt"), "w") as f:
            f.write("player's own\n")
        before = tree(self.case)
        self.assertRefused(self.launch({"HOME": self.home}), [own, "left untouched"])
        self.assertEqual(tree(self.case), before)
        # A plain file of that name is the player's too.
        shutil.rmtree(own)
        with open(own, "w") as f:
            f.write("a note\n")
        self.assertRefused(self.launch({"HOME": self.home}), [own])
        self.assertTrue(os.path.isfile(own))

    def test_moved_installation_and_linked_launcher(self):
        # A whole tree moved elsewhere, started through a link in another
        # folder, as a packager's /usr/games link would.
        self.prefix = os.path.join(self.case, "moved tree")
        shutil.copytree(self.installed, self.prefix, symlinks=True)
        games = self.folder("games dir")
        link = os.path.join(games, "zorvo")
        os.symlink(os.path.join(self.prefix, LAUNCHER_IN_PREFIX), link)
        folder = os.path.join(self.home, ".local/share/zorvo")
        self.assertStarted(self.launch({"HOME": self.home}, via=link), folder)

        shutil.rmtree(os.path.join(self.prefix, "share/zorvo/Media"))
        self.assertRefused(self.launch({"HOME": self.home}, via=link), ["game data"])

    def test_installed_into_the_players_own_data_folder(self):
        # The prefix ~/.local puts the data itself where the link would go.
        self.prefix = os.path.join(self.home, ".local")
        shutil.copytree(self.installed, self.prefix, symlinks=True)
        folder = os.path.join(self.home, ".local/share/zorvo")
        self.assertStarted(self.launch({"HOME": self.home}), folder)
        self.assertFalse(os.path.islink(os.path.join(folder, "Media")))

    def test_other_posix_shells(self):
        # /bin/sh is dash on Debian and bash elsewhere.
        launcher = os.path.join(self.prefix, LAUNCHER_IN_PREFIX)
        for shell in ("dash", "bash", "busybox"):
            path = shutil.which(shell)
            if not path:
                continue
            with self.subTest(shell=shell):
                command = [path, "sh", launcher] if shell == "busybox" else [path, launcher]
                run = subprocess.run(command, cwd=self.elsewhere, capture_output=True, text=True,
                                     env={"HOME": self.home, "PATH": os.environ["PATH"]}, timeout=60)
                self.assertStarted(run, os.path.join(self.home, ".local/share/zorvo"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
