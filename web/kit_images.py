"""Writes an overlay kit PNG as the 32-bit BMP that the browser build carries
in its place: the game reads BMP files itself (draw/bmp_file.cpp), while the
browser's own PNG decoding rounds the edges of the kit's alpha otherwise than
the desktop's. Made at build time by web/CMakeLists.txt.

    python3 kit_images.py Font.png Font.bmp

Reads what the kit's generator writes: 8-bit RGB or RGBA, not interlaced."""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "e2e"))
import bmp  # noqa: E402

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {2: 3, 6: 4}           # PNG colour type: bytes per pixel
MASKS = (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)  # red, green, blue, alpha
CALIBRATED_RGB = 0x73524742       # 'sRGB' colour space, as the picture is meant


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Width, height and rows of (r, g, b, a) bytes, top row first."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        sys.exit("kit_images: %s is not a PNG file" % path)
    pos, idat, header = len(SIGNATURE), b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace:
        sys.exit("kit_images: %s is not 8-bit RGB or RGBA without interlacing" % path)
    step = CHANNELS[colour]
    stride = width * step
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            line[i] = (line[i] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 0xFF
        rows.append(bytes(line) if step == 4 else
                    b"".join(line[i:i + 3] + b"\xff" for i in range(0, stride, 3)))
        previous = line
    return width, height, rows


def write_bmp(path, width, height, rows):
    image = b"".join(bytes(p for i in range(0, len(row), 4)
                           for p in (row[i + 2], row[i + 1], row[i], row[i + 3]))
                     for row in reversed(rows))
    # No resolution: the kit's pictures are drawn pixel for pixel.
    head = bmp.header(width, height, 32, bmp.BI_BITFIELDS, len(image), masks=MASKS,
                      colour_space=CALIBRATED_RGB, pixels_per_metre=0)
    with open(path, "wb") as f:
        f.write(head + image)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: kit_images.py IN.png OUT.bmp")
    write_bmp(sys.argv[2], *read_png(sys.argv[1]))


if __name__ == "__main__":
    main()
