"""Writes and reads Windows BMP files without an imaging library, for the
tests, the tools and the browser build alike: level pictures of every depth
for the bad-media tests, the browser's copies of the overlay kit, the header
checks that screenshots must pass and their pixels.

    write_bmp(path, width, height, bits, solid)   # solid(x, y) -> bool
    info = read_bmp_info(path)                    # BmpInfo, or raises BmpError
    width, height, rows = read_bmp_values(path)   # raw pixel values, top row first

`bits` is 1, 4, 8, 16, 24 or 32, or "rle8" / "rle4" for run-length coded
8-bit and 4-bit pictures. An empty pixel is written with the raw value 0 and a
solid one with a value other than 0, so the game reads the same walls from
every depth.
"""

import struct

FILE_HEADER = 14     # bytes
INFO_HEADER = 40     # bytes, BITMAPINFOHEADER
V4_HEADER = 108      # bytes, an info header that holds an alpha mask and a colour space
PIXELS_PER_METRE = 2835
BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS = 0, 1, 2, 3
RUN_MAX = 255        # pixels in one run of a run-length code

# Raw value of a solid pixel at each uncompressed depth: palette index 1, or
# white.
SOLID_VALUE = {1: 1, 4: 1, 8: 1, 16: 0x7FFF, 24: 0xFFFFFF, 32: 0xFFFFFF}


class BmpError(ValueError):
    """The file is not a BMP of the kind the check asked for."""


class BmpInfo:
    def __init__(self, width, height, bits, compression, data_offset, file_size):
        self.width = width
        self.height = height
        self.bits = bits
        self.compression = compression
        self.data_offset = data_offset
        self.file_size = file_size


def row_bytes(width, bits):
    """Bytes in one stored row of an uncompressed picture, padded to 4."""
    return (width * bits + 31) // 32 * 4


def _palette(bits):
    # Index 0 black, index 1 white, the rest greys; only the index matters.
    entries = 1 << bits
    out = bytearray()
    for i in range(entries):
        level = 0 if i == 0 else 255 if i == 1 else (i * 37) % 256
        out += bytes((level, level, level, 0))
    return bytes(out)


def _pack_row(values, bits):
    """One uncompressed row from its raw pixel values, padding included."""
    width = len(values)
    out = bytearray(row_bytes(width, bits))
    if bits in (1, 4):
        per_byte = 8 // bits
        for x, v in enumerate(values):
            shift = 8 - bits * (x % per_byte + 1)
            out[x // per_byte] |= v << shift
    else:
        size = bits // 8
        for x, v in enumerate(values):
            out[x * size:(x + 1) * size] = v.to_bytes(size, "little")
    return bytes(out)


def _rle_row(values, nibbles):
    """One row in encoded mode only: runs of one index, then end of line."""
    out = bytearray()
    x = 0
    while x < len(values):
        run = 1
        while x + run < len(values) and run < RUN_MAX and values[x + run] == values[x]:
            run += 1
        v = values[x]
        out += bytes((run, (v << 4 | v) if nibbles else v))
        x += run
    out += b"\x00\x00"
    return bytes(out)


def header(width, height, bits, compression, pixel_bytes, palette=b"", masks=(),
           colour_space=None, pixels_per_metre=PIXELS_PER_METRE):
    """File and info headers for a bottom-up picture whose pixel data
    (`pixel_bytes` long) follows the palette. Masks follow a 40-byte info
    header; with a `colour_space` the header is the 108-byte one, which holds
    four masks (alpha's last) and the colour space itself."""
    info_size = INFO_HEADER if colour_space is None else V4_HEADER
    extra = struct.pack("<%dI" % len(masks), *masks)
    if colour_space is not None:
        extra += struct.pack("<I", colour_space)
        extra += bytes(V4_HEADER - INFO_HEADER - len(extra))
    offset = FILE_HEADER + INFO_HEADER + len(extra) + len(palette)
    colours = len(palette) // 4
    return (b"BM" + struct.pack("<IHHI", offset + pixel_bytes, 0, 0, offset) +
            struct.pack("<IiiHHIIiiII", info_size, width, height, 1, bits, compression,
                        pixel_bytes, pixels_per_metre, pixels_per_metre, colours, colours) +
            extra + palette)


def encode_bmp(width, height, bits, solid):
    """The bytes of a BMP whose pixel (x, y) is solid when solid(x, y).
    `solid` may instead have a `row` attribute, row(y) giving the whole row
    as bytes of 0 and 1, which keeps large pictures quick to make."""
    rle = bits in ("rle8", "rle4")
    depth = {"rle8": 8, "rle4": 4}.get(bits, bits)
    on = SOLID_VALUE[depth]
    row_of = getattr(solid, "row", None) or (lambda y: bytes(solid(x, y) for x in range(width)))
    body = bytearray()
    # Bottom-up: the last row of the picture is stored first.
    for y in range(height - 1, -1, -1):
        flags = row_of(y)
        if depth == 8 and not rle:
            body += flags.translate(bytes((0, on)) + bytes(254)) + bytes(row_bytes(width, 8) - width)
            continue
        values = [on if flag else 0 for flag in flags]
        body += _rle_row(values, depth == 4) if rle else _pack_row(values, depth)
    if rle:
        body += b"\x00\x01"
    compression = BI_RLE8 if bits == "rle8" else BI_RLE4 if bits == "rle4" else BI_RGB
    palette = _palette(depth) if depth <= 8 else b""
    return header(width, height, depth, compression, len(body), palette) + bytes(body)


def write_bmp(path, width, height, bits, solid):
    with open(path, "wb") as f:
        f.write(encode_bmp(width, height, bits, solid))


def read_bmp_info(path, data=None):
    """Checks the headers of a BMP file and that its pixel data is all there;
    returns a BmpInfo. Raises BmpError on anything else."""
    if data is None:
        with open(path, "rb") as f:
            data = f.read()
    if len(data) < FILE_HEADER + INFO_HEADER or data[:2] != b"BM":
        raise BmpError("%s: not a BMP (%d bytes)" % (path, len(data)))
    file_size, _, _, offset = struct.unpack_from("<IHHI", data, 2)
    info_size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if file_size != len(data):
        raise BmpError("%s: header says %d bytes, file has %d" % (path, file_size, len(data)))
    if info_size < INFO_HEADER or planes != 1:
        raise BmpError("%s: info header of %d bytes, %d planes" % (path, info_size, planes))
    if bits not in (1, 4, 8, 16, 24, 32) or compression not in (BI_RGB, BI_BITFIELDS):
        raise BmpError("%s: %d bits per pixel, compression %d" % (path, bits, compression))
    needed = row_bytes(width, bits) * abs(height)
    if width <= 0 or height == 0 or offset < FILE_HEADER + info_size or offset + needed > len(data):
        raise BmpError("%s: %d x %d pixels at offset %d do not fit in %d bytes"
                       % (path, width, height, offset, len(data)))
    return BmpInfo(width, abs(height), bits, compression, offset, len(data))


def read_bmp_values(path):
    """(width, height, rows) of an uncompressed BMP of 8 bits or more, rows
    top first, each a list of raw pixel values (palette indexes, or packed
    blue, green, red)."""
    with open(path, "rb") as f:
        data = f.read()
    info = read_bmp_info(path, data)
    if info.bits < 8:
        raise BmpError("%s: %d bits per pixel" % (path, info.bits))
    step = info.bits // 8
    stride = row_bytes(info.width, info.bits)
    top_down = struct.unpack_from("<i", data, 22)[0] < 0
    rows = []
    for y in range(info.height):
        base = info.data_offset + (y if top_down else info.height - 1 - y) * stride
        rows.append([int.from_bytes(data[base + x * step:base + (x + 1) * step], "little")
                     for x in range(info.width)])
    return info.width, info.height, rows


def read_bmp_rgb(path):
    """(width, height, rows of (r, g, b)) of an uncompressed 24 or 32-bit BMP."""
    width, height, rows = read_bmp_values(path)
    return width, height, [[(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF) for v in row] for row in rows]
