// Writes the fuzz targets' seed corpus: one small level image per BMP depth
// and encoding the decoder knows, all of the same picture, and a few surfaces
// in level_surface_fuzz's input layout. Usage: make_fuzz_corpus FOLDER
// (scripts/fuzz --corpus rewrites tests/fuzz/corpus with it).
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "draw/bmp_file.h"
#include "support/test_support.h"

namespace
{

// 11 x 5: odd width so that every depth pads its rows, runs of every length,
// an empty pixel inside a row and a full row at the bottom.
const char *const picture[] = {
    "#.........#",
    "###..##....",
    "......#####",
    "..#....#...",
    "###########",
};
constexpr int pictureWidth = 11;
constexpr int pictureHeight = 5;

constexpr uint32_t pixelsPerMetre = 2835;

// Palette index (or raw value) of the picture's pixel; solid pixels get
// differing values, up to top, so that every bit of a small depth is used.
uint32_t pixelValue(int x, int y, uint32_t top)
{
    if (picture[y][x] != '#')
        return 0;
    return 1 + static_cast<uint32_t>(x + y) % top;
}

// A BMP with a palette of `colours` entries (index 0 white, the rest
// darker) and the given pixel data, stored as it is.
std::string bmpFile(int width, int height, int bits, uint32_t compression, int colours,
                    const std::vector<uint8_t> &data)
{
    BmpFormat format{width, height, bits, compression, {}, {}, pixelsPerMetre, 0};

    for (int i = 0; i < colours; i++)
    {
        uint32_t grey = static_cast<uint32_t>(i == 0 ? 255 : 200 - 200 * i / colours);
        format.palette.push_back(grey << 16 | grey << 8 | grey);
    }
    std::vector<uint8_t> file = encodeBmp(format, data);
    return std::string(file.begin(), file.end());
}

// The picture's values at a depth, top row first.
std::vector<uint8_t> packedRows(int bits)
{
    std::vector<uint32_t> values;
    uint32_t top = (1u << bits) - 1;

    for (int y = 0; y < pictureHeight; y++)
    {
        for (int x = 0; x < pictureWidth; x++)
            values.push_back(pixelValue(x, y, top));
    }
    return bmpRows(pictureWidth, pictureHeight, bits, values.data());
}

// Run-length data, bottom-up: empty pixels inside a row are skipped with a
// delta, empty ones at its end by the end of line, and every other row is
// sent in absolute mode, so that each escape of the format is used.
// Absolute mode needs at least 3 pixels; every row of the picture has 11.
std::vector<uint8_t> rleRows(bool fourBits)
{
    std::vector<uint8_t> data;
    uint32_t top = fourBits ? 15 : 255;
    auto put = [&data](uint32_t a, uint32_t b) {
        data.push_back(static_cast<uint8_t>(a));
        data.push_back(static_cast<uint8_t>(b));
    };
    // One index per row, so that solid pixels next to each other form runs.
    auto value = [&](int x, int y) { return picture[y][x] == '#' ? 1 + static_cast<uint32_t>(y * 37) % top : 0; };

    for (int y = pictureHeight - 1; y >= 0; y--)
    {
        if (y % 2 == 1)
        {
            put(0, pictureWidth);
            std::string bytes;
            for (int x = 0; x < pictureWidth; x++)
            {
                if (!fourBits)
                    bytes.push_back(static_cast<char>(value(x, y)));
                else if (x % 2 == 0)
                    bytes.push_back(static_cast<char>(value(x, y) << 4));
                else
                    bytes.back() = static_cast<char>(bytes.back() | value(x, y));
            }
            if (bytes.size() % 2)
                bytes.push_back(0);
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        else
        {
            int end = pictureWidth;
            while (end > 0 && value(end - 1, y) == 0)
                end--;
            for (int x = 0; x < end;)
            {
                int run = 1;
                if (value(x, y) == 0)
                {
                    while (x + run < end && value(x + run, y) == 0)
                        run++;
                    put(0, 2);
                    put(static_cast<uint32_t>(run), 0);
                }
                else
                {
                    while (x + run < end && value(x + run, y) != 0)
                        run++;
                    // An encoded run repeats one index, or one nibble twice.
                    uint32_t v = value(x, y);
                    put(static_cast<uint32_t>(run), fourBits ? (v << 4) | v : v);
                }
                x += run;
            }
        }
        if (y > 0)
            put(0, 0);
    }
    put(0, 1);
    return data;
}

// Raw values for writeRawBmp: palette indices at 8 bits, and at higher
// depths one set bit that moves through every byte of the pixel.
std::vector<uint32_t> rawValues(int bits)
{
    int bytes = bits / 8;
    std::vector<uint32_t> values;
    for (int y = 0; y < pictureHeight; y++)
    {
        for (int x = 0; x < pictureWidth; x++)
        {
            if (bytes == 1)
                values.push_back(pixelValue(x, y, 255));
            else
                values.push_back(picture[y][x] == '#' ? 0x81u << (8 * ((x + y) % bytes)) : 0);
        }
    }
    return values;
}

void save(const std::string &path, const std::string &bytes)
{
    if (!writeFile(path, bytes))
    {
        fprintf(stderr, "make_fuzz_corpus: cannot write %s\n", path.c_str());
        exit(1);
    }
}

// One surface in level_surface_fuzz's layout: choices, bits, bytes, three
// masks, width, height, pitch, then the pixel bytes.
std::string surfaceInput(int bits, int bytes, int width, int height, int pitch,
                         const std::string &pixels)
{
    std::string out;
    out.push_back(0);
    out.push_back(static_cast<char>(bits));
    out.push_back(static_cast<char>(bytes));
    put32(out, 0xff0000);
    put32(out, 0x00ff00);
    put32(out, 0x0000ff);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, static_cast<uint32_t>(pitch));
    return out + pixels;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: make_fuzz_corpus FOLDER\n");
        return 2;
    }
    std::string image = std::string(argv[1]) + "/image";
    std::string surface = std::string(argv[1]) + "/surface";
    mkdir(argv[1], 0755);
    mkdir(image.c_str(), 0755);
    mkdir(surface.c_str(), 0755);

    save(image + "/depth1.bmp", bmpFile(pictureWidth, pictureHeight, 1, bmpPlain, 2, packedRows(1)));
    save(image + "/depth4.bmp", bmpFile(pictureWidth, pictureHeight, 4, bmpPlain, 16, packedRows(4)));
    save(image + "/rle4.bmp", bmpFile(pictureWidth, pictureHeight, 4, bmpRle4, 16, rleRows(true)));
    save(image + "/rle8.bmp", bmpFile(pictureWidth, pictureHeight, 8, bmpRle8, 256, rleRows(false)));
    for (int bits : {8, 16, 24, 32})
    {
        std::string path = image + "/depth" + std::to_string(bits) + ".bmp";
        writeRawBmp(path, pictureWidth, pictureHeight, bits, rawValues(bits));
    }
    // Bits per pixel 0 means "the pixels are a JPEG or PNG" in some writers;
    // here it is only a header with nothing a level loader could use.
    save(image + "/depth0.bmp", bmpFile(pictureWidth, pictureHeight, 0, bmpPlain, 0, std::vector<uint8_t>(8, 0xff)));

    save(surface + "/depth8.bin", surfaceInput(8, 1, 5, 3, 8, std::string("\x01\0\0\x02\0\0\0\0\0\x03\0\0\0\0\0\0\x04\x04\x04\0\0\0\0\0", 24)));
    save(surface + "/depth16.bin", surfaceInput(16, 2, 3, 2, 8, std::string("\0\x01\0\0\x01\0\0\0\0\0\0\x80\0\0\0\0", 16)));
    save(surface + "/depth24.bin", surfaceInput(24, 3, 5, 2, 15, std::string(15, '\0') + std::string("\0\0\x01\0\0\0\0\0\0\0\x01\0\0\0\0", 15)));
    save(surface + "/depth32.bin", surfaceInput(32, 4, 2, 2, 8, std::string("\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\x01\0", 16)));
    // A 1-bit surface as SDL_CreateRGBSurface makes it: rows packed, so the
    // pitch is shorter than a byte per pixel.
    save(surface + "/depth1.bin", surfaceInput(1, 1, 9, 2, 4, std::string("\xff\x80\0\0\x01\0\0\0", 8)));
    return 0;
}
