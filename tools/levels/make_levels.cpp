// Turns the text maps level1.txt .. level13.txt into the game's level images:
// 8-bit palettised BMPs, 320 x 240, index 0 white (open), index 1 black (wall).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "level_text.h"

namespace
{

constexpr int levelCount = 13;
constexpr int imageWidth = levelTextColumns * levelTextBlock;  // world units
constexpr int imageHeight = levelTextRows * levelTextBlock;    // world units

constexpr uint8_t openIndex = 0;
constexpr uint8_t wallIndex = 1;
constexpr int paletteSize = 2;
constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;
constexpr int bitsPerPixel = 8;
constexpr int32_t pixelsPerMetre = 2835; // 72 dots per inch, as most editors write

bool readMap(const std::string &path, LevelText &map)
{
    std::ifstream in(path);
    std::string error;

    if (!in)
    {
        fprintf(stderr, "level_generator: cannot read %s\n", path.c_str());
        return false;
    }
    if (!parseLevelText(in, map, error))
    {
        fprintf(stderr, "%s:%s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

void put16(std::vector<uint8_t> &out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t> &out, uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// BMP rows run bottom to top; 320 bytes a row needs no padding to 4 bytes.
std::vector<uint8_t> encodeBmp(const LevelText &map)
{
    static_assert(imageWidth % 4 == 0, "BMP rows would need padding");
    constexpr uint32_t pixelOffset = fileHeaderSize + infoHeaderSize + paletteSize * 4;
    constexpr uint32_t pixelBytes = static_cast<uint32_t>(imageWidth) * imageHeight;
    std::vector<uint8_t> out;

    out.push_back('B');
    out.push_back('M');
    put32(out, pixelOffset + pixelBytes);
    put32(out, 0);
    put32(out, pixelOffset);

    put32(out, infoHeaderSize);
    put32(out, imageWidth);
    put32(out, imageHeight);
    put16(out, 1); // planes
    put16(out, bitsPerPixel);
    put32(out, 0); // no compression
    put32(out, pixelBytes);
    put32(out, pixelsPerMetre);
    put32(out, pixelsPerMetre);
    put32(out, paletteSize);
    put32(out, paletteSize);

    // Palette entries are blue, green, red, reserved: white, then black.
    const uint8_t palette[paletteSize][4] = {{255, 255, 255, 0}, {0, 0, 0, 0}};
    for (const auto &entry : palette)
        out.insert(out.end(), entry, entry + 4);

    for (int y = imageHeight - 1; y >= 0; y--)
    {
        for (int x = 0; x < imageWidth; x++)
            out.push_back(levelTextWallAt(map, x, y) ? wallIndex : openIndex);
    }
    return out;
}

bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
    {
        fprintf(stderr, "level_generator: cannot write %s\n", path.c_str());
        return false;
    }
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = fclose(file) == 0 && written;
    if (!written)
        fprintf(stderr, "level_generator: writing %s failed\n", path.c_str());
    return written;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: level_generator <folder of level*.txt> <folder for level*.bmp>\n");
        return 2;
    }

    std::string source = argv[1];
    std::string target = argv[2];

    for (int level = 1; level <= levelCount; level++)
    {
        std::string name = "level" + std::to_string(level);
        LevelText map;

        if (!readMap(source + "/" + name + ".txt", map))
            return 1;
        if (!writeFile(target + "/" + name + ".bmp", encodeBmp(map)))
            return 1;
    }
    return 0;
}
