// Turns the text maps levelN.txt, one per level of the game, into its level images:
// 8-bit palettised BMPs of the world's size, index 0 white (open), index 1
// black (wall).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "draw/bmp_file.h"
#include "level_text.h"
#include "world/level_map.h"
#include "world/motion.h"

namespace
{

// Takes each level from firstLevel to lastLevel through three steps: readMap parses the text,
// encodeLevel enlarges each character to a block of pixels and encodes the result, and writeFile
// stores it. The first failure ends the run with status 1, leaving the images of earlier levels in
// place. The size check here also keeps every world position that encodeLevel looks up inside the
// parsed map.
static_assert(levelTextColumns * levelTextBlock == worldWidth && levelTextRows * levelTextBlock == worldHeight,
              "a text map covers the world");

constexpr uint32_t openIndex = 0;
constexpr uint32_t wallIndex = 1;
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t black = 0x000000;
constexpr int bitsPerPixel = 8;
constexpr uint32_t pixelsPerMetre = 2835; // 72 dots per inch, as most editors write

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
        // The error already starts with its line number, so the output reads like a compiler
        // message, for example "level3.txt:7:12: 'x' is neither '#' nor '.'".
        fprintf(stderr, "%s:%s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

std::vector<uint8_t> encodeLevel(const LevelText &map)
{
    std::vector<uint32_t> indices;

    indices.reserve(static_cast<size_t>(worldWidth) * worldHeight);
    for (int y = 0; y < worldHeight; y++)
    {
        // Visits world units rather than characters, so each character is looked up 16 times.
        // Pixel (5, 9) falls in column 1 of map row 2, which is entry 2 * 80 + 1 = 161.
        for (int x = 0; x < worldWidth; x++)
            indices.push_back(levelTextWallAt(map, x, y) ? wallIndex : openIndex);
    }
    // Both palette entries count as important, as the images have always said.
    constexpr uint32_t paletteSize = 2;
    // The palette order has to match openIndex and wallIndex: white sits at 0 and black at 1, and
    // swapping them would invert the picture.
    return encodeBmp({worldWidth, worldHeight, bitsPerPixel, bmpPlain, {}, {white, black}, pixelsPerMetre, paletteSize},
                     bmpRows(worldWidth, worldHeight, bitsPerPixel, indices.data()));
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
    // Closing comes before the test of written, so a short write still releases the file, and an
    // error while flushing counts as a failure too.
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

    for (int level = firstLevel; level <= lastLevel; level++)
    {
        std::string name = "level" + std::to_string(level);
        LevelText map;

        if (!readMap(source + "/" + name + ".txt", map))
            return 1;
        if (!writeFile(target + "/" + name + ".bmp", encodeLevel(map)))
            return 1;
    }
    return 0;
}
