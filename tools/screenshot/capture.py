"""Captures the game's window under an Xvfb of its own and writes it as a PNG:
the README's picture of the game, made from the game itself.

Usage: capture.py --binary ZORVO --source-dir REPO --output PICTURE.png
"""

import argparse
import os
import struct
import sys
import zlib

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(TOOLS), "tests", "e2e"))
import harness  # noqa: E402
from harness import Game  # noqa: E402

POINTER_AT = (452, 330)  # window pixels: beside the body on the first screen
SETTLE_TIMEOUT = 20      # seconds for the body to come to rest


def png_chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))


def write_png(path, image):
    """8-bit RGB, no filter: small enough for a picture of flat colours."""
    stride = image.width * 3
    raw = b"".join(b"\0" + image.data[y * stride:(y + 1) * stride] for y in range(image.height))
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(png_chunk(b"IHDR", header))
        f.write(png_chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(png_chunk(b"IEND", b""))


def tool_arguments(doc):
    """--binary, --source-dir and --output, the first two handed to the harness."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()
    harness.BINARY = os.path.abspath(args.binary)
    harness.SOURCE_DIR = os.path.abspath(args.source_dir)
    return args


def main():
    args = tool_arguments(__doc__)

    with Game() as game:
        game.wait_for_window()
        game.mouse_move(*POINTER_AT)
        # The body drops to the floor at the start; the picture is taken once
        # two captures in a row agree.
        last = [game.capture()]

        def at_rest(shot):
            still = not shot.differs(last[0])
            last[0] = shot
            return still
        shot = game.wait_for_picture(at_rest, SETTLE_TIMEOUT, "the first screen at rest")
        game.terminate()
    write_png(args.output, shot)
    print("wrote %s (%dx%d)" % (args.output, shot.width, shot.height))


if __name__ == "__main__":
    main()
