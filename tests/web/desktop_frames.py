"""Captures the desktop game's frames that the browser build is held against:
the first frame, level 1 with the body at rest, and the overlay fully shown,
all with the pointer at the same place and the overlay's calendar fixed.

    python3 desktop_frames.py --binary build/zorvo --source-dir . \\
        --calendar build/tests/e2e/libfixed_calendar.so \\
        --first-flip build/tests/web/libfirst_flip.so --out DIR

writes DIR/first.ppm, DIR/rest.ppm and DIR/overlay.ppm (640 x 480)."""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import game_facts  # noqa: E402
import harness  # noqa: E402
from harness import Game, wait_until  # noqa: E402

POINTER_AT = (500, 300)   # frame pixels, away from every button
SETTLE_TIMEOUT = 20       # seconds
FRAME_SIZE = (game_facts.frameWidth, game_facts.frameHeight)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--calendar", required=True)
    parser.add_argument("--first-flip", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    harness.SOURCE_DIR = os.path.abspath(args.source_dir)
    first = os.path.join(args.out, "first.ppm")

    env = {"LD_PRELOAD": "%s:%s" % (os.path.abspath(args.calendar), os.path.abspath(args.first_flip)),
           "ZORVO_FIRST_FRAME": first}
    with Game(binary=args.binary, env=env) as game:
        game.wait_for_window()
        wait_until(lambda: os.path.exists(first), SETTLE_TIMEOUT, "the first frame")
        rest, overlay = game.rest_and_overlay(POINTER_AT, SETTLE_TIMEOUT)
        rest.save_ppm(os.path.join(args.out, "rest.ppm"))
        overlay.save_ppm(os.path.join(args.out, "overlay.ppm"))
        status = game.terminate()
    for name in ("first", "rest", "overlay"):
        with open(os.path.join(args.out, name + ".ppm"), "rb") as f:
            image = harness.parse_ppm(f.read())
        if (image.width, image.height) != FRAME_SIZE:
            sys.exit("desktop_frames: %s is %dx%d" % (name, image.width, image.height))
    if status != 0:
        sys.exit("desktop_frames: the game ended with status %d" % status)


if __name__ == "__main__":
    main()
