"""How the game ends from outside: SIGTERM and SIGINT act as a window close
(status 0, overlay open or not), a SIGINT that the starting shell ignores stays
ignored, and the X server going away ends the game instead of leaving it
hung."""

import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import Game, XServer  # noqa: E402

GONE_TIMEOUT = 1          # seconds for the game to end once its X server is gone
PASSES_AFTER_SIGNAL = 12  # passes the game must go on for (about a second, as counted)
SURE_PASSES = 3           # passes after which an input has surely been read


def signal_mask(pid, field):
    """The set of signal numbers in a mask line (SigIgn, SigCgt) of
    /proc/PID/status."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                bits = int(line.split()[1], 16)
                return {n for n in range(1, 65) if bits >> (n - 1) & 1}
    raise AssertionError("no %s in /proc/%d/status" % (field, pid))


def open_overlay(game):
    game.key_down("Escape")
    game.wait_passes(SURE_PASSES)
    game.key_up("Escape")


class SignalTest(unittest.TestCase):
    def test_sigterm_and_sigint_end_the_game_with_status_zero(self):
        for sig in (signal.SIGTERM, signal.SIGINT):
            for overlay in (False, True):
                with self.subTest(signal=sig.name, overlay=overlay), Game() as game:
                    game.wait_for_window()
                    # SDL turns both into a close request only while they
                    # were at their defaults when it started.
                    self.assertLessEqual({signal.SIGTERM, signal.SIGINT},
                                         signal_mask(game.proc.pid, "SigCgt"))
                    if overlay:
                        open_overlay(game)
                    game.proc.send_signal(sig)
                    self.assertEqual(game.wait_exit(), 0, game.stderr_text())
                    self.assertEqual(game.stderr_text(), "")

    def test_sigint_ignored_by_the_shell_stays_ignored(self):
        # What a shell does for a command started in the background.
        ignoring = ["sh", "-c", "trap '' INT; exec \"$0\""]
        with Game(wrapper=ignoring) as game:
            game.wait_for_window()
            self.assertIn(signal.SIGINT, signal_mask(game.proc.pid, "SigIgn"))
            self.assertIn(signal.SIGTERM, signal_mask(game.proc.pid, "SigCgt"))
            game.proc.send_signal(signal.SIGINT)
            game.wait_passes(PASSES_AFTER_SIGNAL)
            self.assertEqual(game.terminate(), 0, game.stderr_text())


class XServerGoneTest(unittest.TestCase):
    def test_game_ends_when_its_x_server_goes_away(self):
        # Without its server, X11 and SDL cannot free what they hold: a leak
        # check at that exit would list theirs, not the game's, and its scan
        # takes longer than the second the game has to end.
        asan = os.environ.get("ASAN_OPTIONS", "")
        no_leak_check = {"ASAN_OPTIONS": (asan + ":" if asan else "") + "detect_leaks=0"}
        for how in (signal.SIGTERM, signal.SIGKILL):
            for overlay in (False, True):
                with self.subTest(signal=how.name, overlay=overlay), \
                        XServer() as xserver, Game(xserver=xserver, env=no_leak_check) as game:
                    game.wait_for_window()
                    if overlay:
                        open_overlay(game)
                    xserver.proc.send_signal(how)
                    xserver.proc.wait(harness.EXIT_TIMEOUT)
                    status = game.wait_exit(GONE_TIMEOUT)
                    # Xlib ends the process on a lost connection with a
                    # failure; the end must come, and not by a crash.
                    self.assertGreater(status, 0, game.stderr_text())


if __name__ == "__main__":
    harness.main()
