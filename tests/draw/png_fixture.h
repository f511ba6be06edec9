// Small PNG files written by the tests themselves: SDL 1.2 cannot save PNG,
// and a stored (uncompressed) deflate stream needs no compression library.
#ifndef TESTS_DRAW_PNG_FIXTURE_H
#define TESTS_DRAW_PNG_FIXTURE_H

#include <cstdint>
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

inline uint32_t crc32(const std::string &bytes)
{
    uint32_t crc = 0xffffffffu;
    for (unsigned char b : bytes)
    {
        crc ^= b;
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return crc ^ 0xffffffffu;
}

inline void putChunk(std::string &out, const char *type, const std::string &data)
{
    std::string typed = std::string(type) + data;
    putBig32(out, static_cast<uint32_t>(data.size()));
    out += typed;
    putBig32(out, crc32(typed));
}

inline std::string storedZlib(const std::string &raw)
{
    std::string out = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw)
    {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    size_t at = 0;
    do
    {
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        bool last = at + n == raw.size();
        out.push_back(static_cast<char>(last ? 1 : 0));
        out.push_back(static_cast<char>(n & 0xff));
        out.push_back(static_cast<char>(n >> 8));
        out.push_back(static_cast<char>(~n & 0xff));
        out.push_back(static_cast<char>((~n >> 8) & 0xff));
        out += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    putBig32(out, (b << 16) | a);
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
    putChunk(out, "IDAT", storedZlib(raw));
    putChunk(out, "IEND", "");
    return out;
}

inline void writePng(const std::string &path, const PngImage &image)
{
    if (!writeFile(path, pngBytes(image)))
        abort();
}

#endif
