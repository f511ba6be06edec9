// BMP reading by stored value and writing in SDL 1.2's layout.
#include "draw/bmp_file.h"

#include <cstring>

namespace
{

constexpr size_t fileHeaderSize = 14;  // bytes
constexpr size_t coreHeaderSize = 12;  // bytes, the oldest info header
constexpr size_t infoHeaderSize = 40;  // bytes
constexpr int largestSide = 16384;     // pixels; a level is 320 x 240
// Decoding and writing both step from row to row by this padding, so the two agree on where each
// row begins.
constexpr int rowAlignment = 4;        // bytes
// The four 4-byte masks start 40 bytes into the info header, so the fourth ends at 40 + 16 = 56.
constexpr size_t alphaMaskEnd = 56;    // bytes of an info header that holds an alpha mask
// The channels a file without masks keeps: 5-5-5 at 16 bits, bytes above.
constexpr uint32_t plainMasks16[4] = {0x7C00, 0x03E0, 0x001F, 0};
constexpr uint32_t plainMasks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. The caller
// checks beforehand that the bytes exist.
uint32_t le16(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

uint32_t le32(const uint8_t *p)
{
    return le16(p) | le16(p + 2) << 16;
}

void put16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t> &out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Rounds up to a multiple of 4: 5 bytes give (5 + 3) / 4 * 4 = 8, and 8 stays 8.
size_t paddedRow(size_t bytes)
{
    return (bytes + rowAlignment - 1) / rowAlignment * rowAlignment;
}

} // namespace

// Failures return string literals, which the caller must not free. The size and pixels in out
// change only once every check has passed, though a missing-masks failure comes after the default
// masks are set.
const char *decodeStoredPixels(const uint8_t *data, size_t size, StoredPixels *out)
{
    // These 26 bytes cover the pixel offset, the info size and each field of the oldest header.
    // The longer header needs its own size test before its fields are read.
    if (size < fileHeaderSize + coreHeaderSize || data[0] != 'B' || data[1] != 'M')
        return "not a BMP file";

    uint32_t pixelOffset = le32(data + 10);
    const uint8_t *info = data + fileHeaderSize;
    uint32_t infoSize = le32(info);
    int64_t width;
    int64_t height;
    uint32_t bits;
    uint32_t compression = bmpPlain;

    // The oldest header has 16-bit sizes and no compression field, so compression stays bmpPlain.
    // Height goes through int16_t to keep its sign: 0xFFFE is -2, a top-down image of two rows.
    if (infoSize == coreHeaderSize)
    {
        width = le16(info + 4);
        height = static_cast<int16_t>(le16(info + 6));
        bits = le16(info + 10);
    }
    else if (infoSize >= infoHeaderSize && size >= fileHeaderSize + infoHeaderSize)
    {
        width = static_cast<int32_t>(le32(info + 4));
        height = static_cast<int32_t>(le32(info + 8));
        bits = le16(info + 14);
        compression = le32(info + 16);
    }
    else
    {
        return "unknown BMP header";
    }

    if (compression != bmpPlain && compression != bmpBitFields)
        return "compressed BMP files are not read here";
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "unsupported BMP depth";
    // Rows are stored bottom-up unless the height is negative.
    bool topDown = height < 0;
    // Height is held in 64 bits, so even the lowest 32-bit value can be negated without overflow.
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0 || width > largestSide || height > largestSide)
        return "BMP size out of range";

    size_t w = static_cast<size_t>(width);
    size_t h = static_cast<size_t>(height);
    size_t stride = paddedRow((w * bits + 7) / 8);
    // The offset is compared first so that the subtraction cannot wrap. Dividing by stride, which
    // is at least 4 as width is positive, counts the whole rows present without multiplying sizes
    // from the file.
    if (pixelOffset > size || (size - pixelOffset) / stride < h)
        return "BMP file is truncated";

    for (int c = 0; c < 4; c++)
        out->masks[c] = bits == 16 ? plainMasks16[c] : bits > 16 ? plainMasks[c] : 0;
    // Masks follow a 40-byte header, or lie inside a larger one, whose
    // fourth is alpha's.
    if (compression == bmpBitFields && bits >= 16)
    {
        // One address serves both layouts: the masks start 40 bytes in, whether the header ends
        // there or continues around them.
        const uint8_t *masks = info + infoHeaderSize;
        if (size < fileHeaderSize + infoHeaderSize + 3 * 4)
            return "BMP masks are missing";
        for (int c = 0; c < 3; c++)
            out->masks[c] = le32(masks + 4 * c);
        // After a 40-byte header, the bytes past the third mask are not an alpha mask, so alpha is
        // 0 unless the header itself reaches byte 56.
        out->masks[3] = infoSize >= alphaMaskEnd && size >= fileHeaderSize + alphaMaskEnd ? le32(masks + 12) : 0;
    }

    int bytesPerPixel = bits < 8 ? 1 : static_cast<int>(bits / 8);
    size_t rowBytes = w * bytesPerPixel;
    out->w = static_cast<int>(w);
    out->h = static_cast<int>(h);
    out->bytesPerPixel = bytesPerPixel;
    out->pixels.assign(rowBytes * h, 0);

    for (size_t y = 0; y < h; y++)
    {
        // For three bottom-up rows, output row 0 reads stored row 2. The step is stride, padding
        // included, while only rowBytes are kept.
        const uint8_t *source = data + pixelOffset + (topDown ? y : h - 1 - y) * stride;
        uint8_t *dest = out->pixels.data() + y * rowBytes;

        if (bits >= 8)
        {
            memcpy(dest, source, rowBytes);
            continue;
        }
        // Sub-byte indices, most significant bits first, one byte each.
        unsigned perByte = 8 / bits;
        unsigned mask = (1u << bits) - 1;
        for (size_t x = 0; x < w; x++)
        {
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit, x = 0 shifts by 7.
            unsigned shift = 8 - bits * (1 + x % perByte);
            dest[x] = static_cast<uint8_t>(source[x / perByte] >> shift & mask);
        }
    }
    return nullptr;
}

// The data is appended unchecked, so its length and row order must already suit format's size,
// depth and compression.
std::vector<uint8_t> encodeBmp(const BmpFormat &format, const std::vector<uint8_t> &data)
{
    size_t masksSize = format.compression == bmpBitFields ? 4 * format.masks.size() : 0;
    // The header states this offset before the masks and palette are written, so it must count
    // just what follows: 54 bytes with neither, 14 + 40 + 1024 = 1078 with 256 palette entries.
    size_t pixelOffset = fileHeaderSize + infoHeaderSize + masksSize + 4 * format.palette.size();
    std::vector<uint8_t> out;

    out.reserve(pixelOffset + data.size());
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<uint32_t>(pixelOffset + data.size()));
    put32(out, 0); // two reserved fields
    put32(out, static_cast<uint32_t>(pixelOffset));
    put32(out, infoHeaderSize);
    put32(out, static_cast<uint32_t>(format.w));
    put32(out, static_cast<uint32_t>(format.h)); // positive: rows bottom-up
    put16(out, 1);                                // planes
    put16(out, static_cast<uint32_t>(format.bits));
    put32(out, format.compression);
    put32(out, static_cast<uint32_t>(data.size()));
    put32(out, format.pixelsPerMetre);
    put32(out, format.pixelsPerMetre);
    put32(out, static_cast<uint32_t>(format.palette.size()));
    put32(out, format.importantColours);
    if (masksSize)
    {
        for (uint32_t mask : format.masks)
            put32(out, mask);
    }
    // Palette entries are stored blue, green, red, then a reserved byte.
    for (uint32_t colour : format.palette)
    {
        out.push_back(static_cast<uint8_t>(colour));
        out.push_back(static_cast<uint8_t>(colour >> 8));
        out.push_back(static_cast<uint8_t>(colour >> 16));
        out.push_back(0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> bmpRows(int w, int h, int bits, const uint32_t *values)
{
    size_t stride = paddedRow((static_cast<size_t>(w) * bits + 7) / 8);
    // Zero filling gives the padding its value and lets sub-byte pixels be combined into their
    // bytes with OR.
    std::vector<uint8_t> out(stride * h, 0);

    for (int y = 0; y < h; y++)
    {
        uint8_t *row = out.data() + static_cast<size_t>(h - 1 - y) * stride;
        const uint32_t *source = values + static_cast<size_t>(y) * w;

        for (int x = 0; x < w; x++)
        {
            if (bits < 8)
            {
                int bit = x * bits;
                // At 4 bits, x = 1 starts at bit 4 and shifts by 8 - 4 - 4 = 0. A value must fit
                // in bits, or its upper bits would run into a neighbouring pixel.
                row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | source[x] << (8 - bits - bit % 8));
                continue;
            }
            for (int b = 0; b < bits / 8; b++)
                row[x * (bits / 8) + b] = static_cast<uint8_t>(source[x] >> (8 * b));
        }
    }
    return out;
}

std::vector<uint8_t> encodeBmp24(int w, int h, const uint8_t *rgb)
{
    constexpr int bitsPerPixel = 24;
    constexpr int channels = 3;
    std::vector<uint32_t> values(static_cast<size_t>(w) * h);

    for (size_t i = 0; i < values.size(); i++)
    {
        const uint8_t *p = rgb + i * channels;
        // Red goes highest because bmpRows writes the low byte first, which puts blue, green, red
        // in the file.
        values[i] = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    // SDL 1.2 writes no resolution and no palette for such a surface.
    return encodeBmp({w, h, bitsPerPixel, bmpPlain, {}, {}, 0, 0}, bmpRows(w, h, bitsPerPixel, values.data()));
}
