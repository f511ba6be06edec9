// Level maps: BMP files of every depth through IMG_Load, merged into rectangles.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "world/level_map.h"

namespace
{

// A plain value copy of a wall, so a list taken from one load can still be compared after the next
// load has replaced the walls. Exact float comparison is enough here, because the expected figures
// are small whole numbers.
struct Rect
{
    float x, y, w, h;
    bool operator==(const Rect &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

std::ostream &operator<<(std::ostream &out, const Rect &r)
{
    return out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

// Reads only the slots below count and keeps their order, so comparing two results also checks the
// order in which walls were found.
std::vector<Rect> currentRects()
{
    std::vector<Rect> out;
    for (int i = 0; i < levelGeometry.count; i++)
    {
        const LevelRect *r = levelGeometry.rects[i];
        out.push_back({r->x, r->y, r->w, r->h});
    }
    return out;
}

std::string levelPath(int level)
{
    return "Media/Game/level" + std::to_string(level) + ".bmp";
}

// Non-zero raw values that each set a different byte of the pixel, so a depth
// that dropped or misplaced a byte would lose walls.
std::vector<uint32_t> solidValues(int bits)
{
    switch (bits)
    {
    case 8:
        return {1, 0x80, 0xff};
    case 16:
        return {0x0001, 0x0100, 0x8000};
    case 24:
        return {0x000001, 0x000100, 0x010000};
    default:
        // The last value sets only the top byte, so a 32-bit pixel whose three lower bytes are all
        // 0 must still count as solid.
        return {0x00000001, 0x00010000, 0x01000000};
    }
}

// Writes rows of '#' (solid) and '.' (empty) as the level's image.
void writeLevel(int level, int bits, const std::vector<std::string> &rows)
{
    std::vector<uint32_t> solids = solidValues(bits);
    // The first row sets the width for all of them. A shorter row later on would be read past its
    // end, so the pictures must be rectangular.
    int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    std::vector<uint32_t> values;

    for (size_t y = 0; y < rows.size(); y++)
    {
        // Solid values alternate along both axes: at 8 bits "###" becomes 1, 0x80, 0xff and the
        // row below starts with 0x80. Runs therefore have to merge because their pixels are
        // non-zero, not because they are equal.
        for (int x = 0; x < width; x++)
            values.push_back(rows[y][x] == '#' ? solids[(x + y) % solids.size()] : 0);
    }
    writeRawBmp(levelPath(level), width, static_cast<int>(rows.size()), bits, values);
}

std::vector<Rect> load(int level)
{
    // The number has to be set before the call, since loadLevel takes the file name from it.
    levelGeometry.level = level;
    loadLevel();
    return currentRects();
}

class LevelMap : public ::testing::Test
{
protected:
    // The dir member is built before SetUp runs, so these relative folders land in the temporary
    // directory. It starts empty, which is why mkdir must succeed.
    void SetUp() override
    {
        ASSERT_EQ(mkdir("Media", 0755), 0);
        ASSERT_EQ(mkdir("Media/Game", 0755), 0);
    }
    TempDir dir{true};
};

} // namespace

// A run of n solid pixels becomes a rectangle n + 1 wide, which grows down while the row below is
// solid under the whole run. Pixels already covered are not used again. In the ring, the top row
// gives {0, 0, 4, 1}, the two sides grow down into the bottom row, and only its middle pixel is
// left for {1, 2, 2, 1}.
TEST_F(LevelMap, ShapesMergeTheSameAtEveryDepth)
{
    const struct
    {
        const char *name;
        std::vector<std::string> rows;
        // Listed in scan order, by the row and then the column where each run starts; a different
        // order fails the comparison.
        std::vector<Rect> rects;
    } cases[] = {
        // Widths that are not a multiple of 4 bytes make the rows padded: rows
        // must be found through the pitch.
        {"single pixel at column 5, row 7",
         {".......", ".......", ".......", ".......", ".......", ".......", ".......", ".....#.", "......."},
         {{5, 7, 2, 1}}},
        {"3 x 2 block at the top left", {"###..", "###..", "....."}, {{0, 0, 4, 2}}},
        {"vertical line of 4", {".....", "..#..", "..#..", "..#..", "..#.."}, {{2, 1, 2, 4}}},
        {"lower row narrower", {"####", "##.."}, {{0, 0, 5, 1}, {0, 1, 3, 1}}},
        {"lower row wider", {"##..", "####"}, {{0, 0, 3, 2}, {2, 1, 3, 1}}},
        {"3 x 3 ring", {"###", "#.#", "###"}, {{0, 0, 4, 1}, {0, 1, 2, 2}, {2, 1, 2, 2}, {1, 2, 2, 1}}},
        {"run ending at the right edge", {"...##", "...##", "....."}, {{3, 0, 3, 2}}},
        {"extension stops at the first failing row", {"##.", "#..", "##."}, {{0, 0, 3, 1}, {0, 1, 2, 2}, {1, 2, 2, 1}}},
        {"no solid pixel", {"...", "...", "..."}, {}},
    };

    for (int bits : {8, 16, 24, 32})
    {
        for (const auto &c : cases)
        {
            writeLevel(4, bits, c.rows);
            EXPECT_EQ(load(4), c.rects) << c.name << " at " << bits << " bits";
        }
    }
}

// Both files exist during both loads, so a name cut to one digit would find level 1's picture and
// not fail on a missing file.
TEST_F(LevelMap, TheLevelNumberPicksTheFile)
{
    writeLevel(1, 8, {"#.."});
    writeLevel(13, 8, {"..#"});

    EXPECT_EQ(load(13), std::vector<Rect>({{2, 0, 2, 1}}));
    EXPECT_EQ(load(1), std::vector<Rect>({{0, 0, 2, 1}}));
}

TEST_F(LevelMap, PaletteIndexZeroIsEmptyWhateverItsColour)
{
    // The test palette makes index 0 white and index 255 black.
    writeRawBmp(levelPath(2), 3, 1, 8, {0, 255, 0});
    // The wall is the black pixel and the white ones are empty, so the index decides and the
    // colour does not.
    EXPECT_EQ(load(2), std::vector<Rect>({{1, 0, 2, 1}}));
}

TEST_F(LevelMap, OnlyPureBlackIsEmptyInTrueColour)
{
    writeRawBmp(levelPath(2), 4, 1, 24, {0x000000, 0x000001, 0xffffff, 0x000000});
    // The two non-black pixels differ in colour but form one run of 2, hence a single rectangle 3
    // wide.
    EXPECT_EQ(load(2), std::vector<Rect>({{1, 0, 3, 1}}));
}

TEST_F(LevelMap, MoreThan9990SpotsKeepTheFirst9990InScanOrder)
{
    // 101 rows of 100 separate dots: 10100 spots.
    const int width = 200;
    const int height = 201;
    // Dots stand on even columns and rows only, so no two touch and each one stays a rectangle of
    // its own.
    std::vector<uint32_t> values(width * height, 0);
    for (int y = 0; y < height; y += 2)
    {
        for (int x = 0; x < width; x += 2)
            values[y * width + x] = 1;
    }
    writeRawBmp(levelPath(7), width, height, 8, values);

    std::vector<Rect> rects = load(7);
    // Fatal on a mismatch, because the loop below indexes 9990 entries.
    ASSERT_EQ(rects.size(), 9990u);
    for (int k = 0; k < 9990; k++)
    {
        // Dot k sits in column k % 100 of dot row k / 100, both doubled. The last one kept, k =
        // 9989, is at x 178, y 198.
        Rect expected = {static_cast<float>(2 * (k % 100)), static_cast<float>(2 * (k / 100)), 2, 1};
        ASSERT_EQ(rects[k], expected) << "rectangle " << k;
    }
    for (int slot = 9990; slot < levelRectSlots; slot++)
        EXPECT_EQ(levelGeometry.rects[slot], nullptr) << "slot " << slot;
}

TEST_F(LevelMap, LoadingReplacesThePreviousList)
{
    writeLevel(3, 24, {"###", "#.#", "###"});
    std::vector<Rect> first = load(3);
    ASSERT_EQ(first.size(), 4u);

    // Appending to the old list would give 8 rectangles here. The smaller picture afterwards
    // checks that no wall of the longer list remains.
    EXPECT_EQ(load(3), first);
    EXPECT_EQ(levelGeometry.count, 4);

    writeLevel(3, 24, {"..#"});
    EXPECT_EQ(load(3), std::vector<Rect>({{2, 0, 2, 1}}));
}

TEST_F(LevelMap, AMissingOrUnreadableImageLeavesNoWallsAndOneLine)
{
    std::string truncated = "BM";
    // The length is passed explicitly because the literal contains zero bytes, which would
    // otherwise end the string. With the 24 zeros added next the file is 54 bytes long and stops
    // there.
    truncated += std::string("\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x04\0\0\0\x04\0\0\0\x01\0\x18\0", 28);
    truncated += std::string(24, '\0');

    // An OS/2 header claiming 1024 pixels of 512 bits: SDL's decoder returns a
    // surface of 64 bytes per pixel with pitch 0, which must not be walked.
    std::string crafted = "BM";
    crafted += std::string("\x20\0\0\0\0\0\0\0\x1a\0\0\0\x0c\0\0\0\0\x04\x01\0\x01\0\0\x02", 24);
    crafted.resize(32, '\0');

    const struct
    {
        const char *name;
        bool present;
        std::string content;
    } cases[] = {
        {"missing", false, ""},
        {"not an image", true, "hello, this is not a bitmap"},
        {"empty file", true, ""},
        {"pixels cut off", true, truncated},
        {"crafted header", true, crafted},
    };

    for (const auto &c : cases)
    {
        // Every case starts from a level that loaded with two walls, so an empty list afterwards
        // means the failed load removed them.
        writeLevel(5, 8, {"#.#"});
        ASSERT_EQ(load(5).size(), 2u);
        if (c.present)
            ASSERT_TRUE(writeFile(levelPath(5), c.content));
        else
            ASSERT_EQ(remove(levelPath(5).c_str()), 0);

        testing::internal::CaptureStderr();
        std::vector<Rect> rects = load(5);
        std::string err = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(rects.empty()) << c.name;
        EXPECT_NE(err.find("Media/Game/level5.bmp"), std::string::npos) << c.name << ": " << err;
        // Must come before the newline check: with empty output, find gives npos and size() - 1
        // wraps round to the same value, so that check would pass.
        ASSERT_FALSE(err.empty()) << c.name;
        // The first newline is also the last character, which means exactly one line was written.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << c.name << ": " << err;
    }
}
