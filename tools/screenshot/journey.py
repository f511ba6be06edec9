"""Captures screens 2 to 13 from the game's own windows and tiles them,
halved, into one picture: docs/journey.png, the rooms as a player meets them.
Each screen is begun at its way in and captured once the body has come to
rest; the last is captured with the closing shown, the body in the hollow.

Usage: journey.py --binary ZORVO_AT --source-dir REPO --output PICTURE.png
"""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tests", "e2e"))
import harness  # noqa: E402
from capture import tool_arguments, write_png  # noqa: E402
from harness import Game  # noqa: E402

# Where each screen is begun, in world units: at its way in from the left,
# above the floor it rests on; the last one over its hollow.
PLACES = {2: (23, 180), 3: (23, 141), 4: (23, 221), 5: (23, 221), 6: (23, 145), 7: (23, 133),
          8: (23, 221), 9: (23, 125), 10: (23, 221), 11: (23, 105), 12: (23, 133), 13: (264, 208)}
COLUMNS = 3
REST_TIMEOUT = 60  # seconds: a fall and a roll, or the whole closing on the last screen
POINTER_AWAY = (639, 479)
UNCHANGED_FOR = 5.0  # seconds: longer than any pause between the closing's lines


class Tiles:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.data = bytearray(width * height * 3)

    def paste_halved(self, shot, left, top):
        for y in range(shot.height // 2):
            for x in range(shot.width // 2):
                r, g, b = shot.pixel(2 * x, 2 * y)
                i = ((top + y) * self.width + left + x) * 3
                self.data[i:i + 3] = bytes((r, g, b))


def capture_at(level, x, y):
    with Game(args=(str(level), str(x), str(y))) as game:
        game.wait_for_window()
        game.mouse_move(*POINTER_AWAY)
        last = [game.capture(), time.monotonic()]

        # At rest once the picture has not changed for a while: the last
        # screen's closing pauses between its lines, and must have finished.
        def at_rest(shot):
            if shot.differs(last[0]):
                last[:] = [shot, time.monotonic()]
            return time.monotonic() - last[1] >= UNCHANGED_FOR
        shot = game.wait_for_picture(at_rest, REST_TIMEOUT, "screen %d at rest" % level)
        game.terminate()
    return shot


def main():
    args = tool_arguments(__doc__)

    levels = sorted(PLACES)
    rows = (len(levels) + COLUMNS - 1) // COLUMNS
    tiles = None
    for n, level in enumerate(levels):
        shot = capture_at(level, *PLACES[level])
        if tiles is None:
            tiles = Tiles(COLUMNS * shot.width // 2, rows * shot.height // 2)
        tiles.paste_halved(shot, (n % COLUMNS) * shot.width // 2, (n // COLUMNS) * shot.height // 2)
        print("screen %d captured" % level)
    write_png(args.output, tiles)
    print("wrote %s (%dx%d)" % (args.output, tiles.width, tiles.height))


if __name__ == "__main__":
    main()
