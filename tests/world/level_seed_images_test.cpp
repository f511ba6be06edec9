// The fuzzers' seed images through loadLevel: every BMP depth and encoding
// the decoder takes gives the same walls, and a 0-bit header gives none.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "world/level_map.h"

namespace
{

using Walls = std::vector<std::array<float, 4>>; // x, y, w, h

// Loads a seed image as level 6 from Media/Game in the working folder.
Walls loadSeed(const std::string &name)
{
    std::string bytes = readFile(std::string(ZORVO_SOURCE_DIR) + "/tests/fuzz/corpus/image/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    mkdir("Media", 0755);
    mkdir("Media/Game", 0755);
    EXPECT_TRUE(writeFile("Media/Game/level6.bmp", bytes));
    levelGeometry.level = 6;
    loadLevel();

    Walls walls;
    for (int i = 0; i < levelGeometry.count; i++)
    {
        const LevelRect *r = levelGeometry.rects[i];
        walls.push_back({r->x, r->y, r->w, r->h});
    }
    return walls;
}

} // namespace

TEST(SeedImages, EveryDepthAndEncodingGivesThePicturesWalls)
{
    TempDir dir(true);
    // The seeds all hold this 11 x 5 picture (make_fuzz_corpus.cpp):
    //   #.........#
    //   ###..##....
    //   ......#####
    //   ..#....#...
    //   ###########
    const Walls walls = {
        {0, 0, 2, 2}, {10, 0, 2, 1}, {1, 1, 3, 1}, {5, 1, 3, 1}, {6, 2, 6, 1},
        {2, 3, 2, 2}, {7, 3, 2, 2},  {0, 4, 3, 1}, {3, 4, 5, 1}, {8, 4, 4, 1},
    };

    for (const char *name : {"depth1.bmp", "depth4.bmp", "depth8.bmp", "depth16.bmp", "depth24.bmp",
                             "depth32.bmp", "rle4.bmp", "rle8.bmp"})
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadSeed(name), walls) << name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
    }
}

TEST(SeedImages, AZeroBitHeaderLeavesNoWallsAndOneLine)
{
    TempDir dir(true);
    ASSERT_EQ(loadSeed("depth8.bmp").size(), 10u);

    testing::internal::CaptureStderr();
    Walls walls = loadSeed("depth0.bmp");
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(walls.empty());
    EXPECT_NE(err.find("Media/Game/level6.bmp"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}
