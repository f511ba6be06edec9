// Small PNG files written by the tests themselves: SDL 1.2 cannot save PNG;
// zlib gives the checksums and the compressed pixel rows.
#ifndef TESTS_DRAW_PNG_FIXTURE_H
#define TESTS_DRAW_PNG_FIXTURE_H

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_support.h"

struct PngImage
{
    int width;
    int height;
    // Empty for RGBA pixels (4 bytes each); otherwise RGB triplets, and the
    // pixels are one palette index each.
    std::vector<uint8_t> palette;
    std::vector<uint8_t> pixels;
};

namespace png_fixture
{

inline void putBig32(std::string &out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xff));
}

inline void putChunk(std::string &out, const char *type, const std::string &data)
{
    std::string typed = std::string(type) + data;
    putBig32(out, static_cast<uint32_t>(data.size()));
    out += typed;
    putBig32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(typed.data()),
                                                 static_cast<uInt>(typed.size()))));
}

// The pixel rows as a zlib stream, as PNG files carry them.
inline std::string deflated(const std::string &raw)
{
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');

    if (compress2(reinterpret_cast<Bytef *>(&out[0]), &size, reinterpret_cast<const Bytef *>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        abort();
    out.resize(size);
    return out;
}

} // namespace png_fixture

inline std::string pngBytes(const PngImage &image)
{
    using namespace png_fixture;
    bool indexed = !image.palette.empty();
    int bytesPerPixel = indexed ? 1 : 4;
    std::string header, raw, out = "\x89PNG\r\n\x1a\n";

    putBig32(header, static_cast<uint32_t>(image.width));
    putBig32(header, static_cast<uint32_t>(image.height));
    header.push_back(8);                              // bits per channel
    header.push_back(static_cast<char>(indexed ? 3 : 6)); // palette or RGBA
    header.append(3, '\0');                           // deflate, adaptive filters, no interlace
    putChunk(out, "IHDR", header);
    if (indexed)
        putChunk(out, "PLTE", std::string(image.palette.begin(), image.palette.end()));
    for (int y = 0; y < image.height; y++)
    {
        raw.push_back('\0'); // filter: none
        auto row = image.pixels.begin() + static_cast<long>(y) * image.width * bytesPerPixel;
        raw.append(row, row + image.width * bytesPerPixel);
    }
    putChunk(out, "IDAT", deflated(raw));
    putChunk(out, "IEND", "");
    return out;
}

inline void writePng(const std::string &path, const PngImage &image)
{
    if (!writeFile(path, pngBytes(image)))
        abort();
}

#endif
