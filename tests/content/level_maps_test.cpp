// The shipped level images: their format, the text maps they are made from,
// the open narrative area, screen edges that meet, and floors under every fall.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/level_play.h"
#include "tools/levels/level_text.h"
#include "world/level_map.h"
#include "world/narrative.h"
#include "world/scene.h"

namespace
{

using namespace levelplay;

// Where drawScene writes the narrative, in world units (screen pixels / 2).
constexpr double textLeft = 20;
constexpr double textRight = 275;
constexpr double textTop = 25;
constexpr double textBottom = 80;
// Centres the player can cross an edge at: just past each exit test, and the bound.
const double rightCrossings[] = {302.25, 305};
const double leftCrossings[] = {15, 17.75};

std::string imagePath(int level) { return "Media/Game/level" + std::to_string(level) + ".bmp"; }
std::string textPath(int level) { return "tools/levels/level" + std::to_string(level) + ".txt"; }

// Loads the level's walls unless they are the ones already loaded.
void showLevel(int level)
{
    if (levelGeometry.level == level)
        return;
    levelGeometry.level = level;
    loadLevel();
}

// Drops the body at rest from (x, y) in the loaded level.
bool dropSettles(double x, double y)
{
    playerBody = PlayerBody{};
    playerBody.x = static_cast<float>(x);
    playerBody.y = static_cast<float>(y);
    return settlesOnFloor(settleSteps);
}

TEST(LevelImages, AreTheirTextMapsAsWhiteAndBlackPalettisedImages)
{
    ASSERT_TRUE(enterSourceTree());

    for (int level = firstLevel; level <= lastLevel; level++)
    {
        SCOPED_TRACE("level " + std::to_string(level));
        std::ifstream in(textPath(level));
        LevelText map;
        std::string error;
        ASSERT_TRUE(parseLevelText(in, map, error)) << error;

        SDL_Surface *image = IMG_Load(imagePath(level).c_str());
        ASSERT_NE(image, nullptr) << IMG_GetError();
        EXPECT_EQ(image->w, worldWidth);
        EXPECT_EQ(image->h, worldHeight);
        ASSERT_EQ(image->format->BitsPerPixel, 8);
        ASSERT_NE(image->format->palette, nullptr);
        const SDL_Color &open = image->format->palette->colors[0];
        EXPECT_EQ(open.r + open.g + open.b, 3 * 255) << "index 0 is not white";

        int mismatches = 0;
        for (int y = 0; y < image->h && y < worldHeight; y++)
        {
            const uint8_t *row = static_cast<const uint8_t *>(image->pixels) + y * image->pitch;
            for (int x = 0; x < image->w && x < worldWidth; x++)
            {
                uint8_t index = row[x];
                const SDL_Color &c = image->format->palette->colors[index];
                bool wall = index != 0;
                if (wall != levelTextWallAt(map, x, y) || (wall && c.r + c.g + c.b != 0))
                    mismatches++;
            }
        }
        EXPECT_EQ(mismatches, 0) << "pixels that differ from " << textPath(level)
                                 << " or walls that are not black: regenerate the levels";
        SDL_FreeSurface(image);
    }
}

TEST(LevelImages, LeaveTheNarrativeAreaOpen)
{
    ASSERT_TRUE(enterSourceTree());

    for (int level = firstLevel; level <= lastLevel; level++)
    {
        showLevel(level);
        ASSERT_GT(levelGeometry.count, 0) << "level " << level;
        for (int i = 0; i < levelGeometry.count; i++)
        {
            // Walls are drawn one unit wider than their pixels, so test the rectangle.
            const LevelRect &r = *levelGeometry.rects[i];
            bool overlaps = r.x < textRight && r.x + r.w > textLeft && r.y < textBottom && r.y + r.h > textTop;
            EXPECT_FALSE(overlaps) << "level " << level << " wall at " << r.x << ", " << r.y
                                   << " size " << r.w << " x " << r.h;
        }
    }
}

// resolveCollisions pushes once per wall with no second pass, so a player
// squeezed between two walls closer than its diameter can be pushed out of
// one into the other and fall through it. Every open run between walls, across
// or down a map, is at least as long as the player is wide; across, the wall
// on the left reaches one unit into the run.
TEST(LevelImages, LeaveNoGapNarrowerThanThePlayer)
{
    ASSERT_TRUE(enterSourceTree());
    constexpr double diameter = 2 * bodyRadius;
    constexpr double extraWidth = 1; // world units every wall reaches further right

    for (int level = firstLevel; level <= lastLevel; level++)
    {
        std::ifstream in(textPath(level));
        LevelText map;
        std::string error;
        ASSERT_TRUE(parseLevelText(in, map, error)) << error;
        auto wall = [&](int column, int row) {
            return map[static_cast<size_t>(row) * levelTextColumns + column];
        };

        for (int row = 0; row < levelTextRows; row++)
        {
            for (int column = 1, run = 0; column < levelTextColumns; column++)
            {
                run = wall(column, row) ? 0 : run + 1;
                bool closed = run > 0 && column + 1 < levelTextColumns && wall(column + 1, row) &&
                              wall(column - run, row);
                EXPECT_FALSE(closed && run * levelTextBlock - extraWidth < diameter)
                    << "level " << level << ", map line " << row + 1 << ": an opening of " << run
                    << " characters ending at column " << column + 1;
            }
        }
        for (int column = 0; column < levelTextColumns; column++)
        {
            for (int row = 1, run = 0; row < levelTextRows; row++)
            {
                run = wall(column, row) ? 0 : run + 1;
                bool closed = run > 0 && row + 1 < levelTextRows && wall(column, row + 1) &&
                              wall(column, row - run);
                EXPECT_FALSE(closed && run * levelTextBlock < diameter)
                    << "level " << level << ", column " << column + 1 << ": an opening of " << run
                    << " characters ending at map line " << row + 1;
            }
        }
    }
}

// Every height at which the player can leave a screen must be open on the
// other side, with a floor below it: checked both ways across each edge.
TEST(LevelEdges, LineUpWithTheirNeighbours)
{
    ASSERT_TRUE(enterSourceTree());
    frameClock.fps = 60;

    for (int level = firstLevel; level < lastLevel; level++)
    {
        struct Side
        {
            int from, to;
            const double *exits;
            double enter;
        };
        const Side sides[] = {{level, level + 1, rightCrossings, enterFromLeft},
                              {level + 1, level, leftCrossings, enterFromRight}};

        for (const Side &side : sides)
        {
            std::set<double> open;
            showLevel(side.from);
            for (int k = 0; k < 2; k++)
            {
                for (double y = skyTop; y < bottomBound; y += 0.5)
                {
                    if (!circleInWall(side.exits[k], y))
                        open.insert(y);
                }
            }
            EXPECT_FALSE(open.empty()) << "level " << side.from << " has no opening toward " << side.to;

            for (double y : open)
            {
                showLevel(side.to);
                ASSERT_FALSE(circleInWall(side.enter, y))
                    << "leaving level " << side.from << " at height " << y
                    << " lands inside a wall of level " << side.to;
                ASSERT_TRUE(dropSettles(side.enter, y))
                    << "entering level " << side.to << " at (" << side.enter << ", " << y
                    << ") from level " << side.from << " finds no floor";
            }
        }
    }
}

// Every screen is its own room: for each pair of maps, the share of wall
// characters that differ (those walled in one map and open in the other,
// over those walled in either), at the sideways shift of up to 40 world
// units that makes the two most alike, is at least a half. A shift compares
// only the columns both maps still cover: what lies past a screen's edge is
// not drawn, so it counts neither way.
TEST(LevelLayouts, NoTwoScreensAreAlike)
{
    ASSERT_TRUE(enterSourceTree());
    constexpr double leastDifference = 0.5;
    constexpr int widestShift = 40 / levelTextBlock; // characters
    std::vector<LevelText> maps(lastLevel + 1);
    for (int level = firstLevel; level <= lastLevel; level++)
    {
        std::ifstream in(textPath(level));
        std::string error;
        ASSERT_TRUE(parseLevelText(in, maps[level], error)) << error;
    }
    auto difference = [&](const LevelText &a, const LevelText &b) {
        double least = 1;
        for (int shift = -widestShift; shift <= widestShift; shift++)
        {
            int differing = 0;
            int walled = 0;
            for (int row = 0; row < levelTextRows; row++)
            {
                for (int column = std::max(0, -shift); column < std::min(levelTextColumns, levelTextColumns - shift);
                     column++)
                {
                    bool p = a[static_cast<size_t>(row) * levelTextColumns + column];
                    bool q = b[static_cast<size_t>(row) * levelTextColumns + column + shift];
                    walled += p || q;
                    differing += p != q;
                }
            }
            if (walled > 0)
                least = std::min(least, static_cast<double>(differing) / walled);
        }
        return least;
    };

    std::vector<std::tuple<double, int, int>> pairs;
    for (int first = firstLevel; first <= lastLevel; first++)
    {
        for (int second = first + 1; second <= lastLevel; second++)
        {
            double d = difference(maps[first], maps[second]);
            pairs.emplace_back(d, first, second);
            EXPECT_GE(d, leastDifference) << "screens " << first << " and " << second << " share a layout";
        }
    }
    std::sort(pairs.begin(), pairs.end());
    printf("closest screens:");
    for (size_t k = 0; k < 5 && k < pairs.size(); k++)
        printf(" %d/%d %.2f", std::get<1>(pairs[k]), std::get<2>(pairs[k]), std::get<0>(pairs[k]));
    printf("\n");
}

// The journey stops at screen 13's last wall: solid from the top of the
// screen to the bottom, all the way to the right edge.
TEST(TheEnd, IsAWallFromTheTopOfTheScreenToTheBottom)
{
    ASSERT_TRUE(enterSourceTree());
    static_assert(endWallLeft == endWallColumn * levelTextBlock, "the wall's face is where its map column starts");
    std::ifstream in(textPath(endingLevel));
    LevelText map;
    std::string error;
    ASSERT_TRUE(parseLevelText(in, map, error)) << error;

    for (int row = 0; row < levelTextRows; row++)
    {
        for (int column = endWallColumn; column < levelTextColumns; column++)
            EXPECT_TRUE(map[static_cast<size_t>(row) * levelTextColumns + column])
                << "map line " << row + 1 << ", column " << column + 1 << " is open";
        EXPECT_FALSE(map[static_cast<size_t>(row) * levelTextColumns + endWallColumn - 1] && row < 20)
            << "map line " << row + 1 << ": the wall should rise alone to the top";
    }
}

// The ending writes in the last screen's upper room: open from wall to wall
// down to a roof across all of it, so nothing of the level hides the
// closing or its card, and the card stands clear of the screen's story.
TEST(TheEnd, TheUpperRoomIsOpenOverARoofAndTheCardClearsTheStory)
{
    ASSERT_TRUE(enterSourceTree());
    showLevel(endingLevel);
    ASSERT_GT(levelGeometry.count, 0);

    std::vector<bool> roofed(upperRoomRight - upperRoomLeft, false);
    for (int i = 0; i < levelGeometry.count; i++)
    {
        const LevelRect &r = *levelGeometry.rects[i];
        int left = worldToScreen(r.x), top = worldToScreen(r.y);
        int right = left + worldToScreen(r.w), bottom = top + worldToScreen(r.h);
        EXPECT_FALSE(left < upperRoomRight && right > upperRoomLeft && top < upperRoomBottom && bottom > 0)
            << "a wall at " << r.x << ", " << r.y << " size " << r.w << " x " << r.h << " in the upper room";
        if (top == upperRoomBottom)
        {
            for (int x = std::max(left, upperRoomLeft); x < std::min(right, upperRoomRight); x++)
                roofed[x - upperRoomLeft] = true;
        }
    }
    EXPECT_EQ(std::count(roofed.begin(), roofed.end(), false), 0) << "the roof under the upper room has a gap";

    const char *const *story = narrativeLines(endingLevel);
    int lines = 0;
    for (; story[lines]; lines++)
    {
        int right = 40 + 11 * static_cast<int>(strlen(story[lines])) + 4;
        int top = 50 + 30 * lines;
        EXPECT_FALSE(right > cardLeft && top < cardTop + cardHeight && top + 21 > cardTop) << story[lines];
    }
    EXPECT_LE(50 + 30 * (lines - 1) + 21, closingY) << "the closing's rows start inside the story";
}

// The last stretch is a hollow: a body that comes over its rim, slowly or at
// top speed, or drops in anywhere over it, comes to rest inside it, with
// twenty sides.
TEST(TheEnd, TheBodyComesToRestInTheHollow)
{
    ASSERT_TRUE(enterSourceTree());
    frameClock.fps = 60;
    showLevel(endingLevel);
    auto expectInTheHollow = [](const std::string &how) {
        EXPECT_TRUE(levelGeometry.level == endingLevel && playerBody.x >= hollowLeft && playerBody.x <= hollowRight &&
                    playerBody.y >= hollowTop)
            << how << ": rests at (" << playerBody.x << ", " << playerBody.y << ")";
        EXPECT_EQ(playerBody.sides, 20) << how;
    };

    // The floor's last unit, where the rim is, before the dip.
    ASSERT_TRUE(dropSettles(hollowLeft - 1, hollowTop)) << "no floor leads to the hollow";
    const PlayerBody onTheRim = playerBody;
    for (float speed : {0.1f, 1.5f, static_cast<float>(topSpeed)})
    {
        playerBody = onTheRim;
        playerBody.vx = speed;
        ASSERT_TRUE(settlesOnFloor(settleSteps));
        expectInTheHollow("over the rim at " + std::to_string(speed));
    }
    int drops = 0;
    for (double x = hollowLeft; x <= hollowRight; x += 2)
    {
        if (circleInWall(x, hollowTop))
            continue;
        ASSERT_TRUE(dropSettles(x, hollowTop)) << "from x " << x;
        expectInTheHollow("dropped at x " + std::to_string(x));
        drops++;
    }
    EXPECT_GT(drops, 0);
}

TEST(LevelFloors, CatchTheFallAtTheStart)
{
    ASSERT_TRUE(enterSourceTree());
    frameClock.fps = 60;

    startAtTheBeginning();
    ASSERT_TRUE(settlesOnFloor(settleSteps));
    EXPECT_EQ(levelGeometry.level, 1);
    EXPECT_EQ(playerBody.x, bodyStartX);
    EXPECT_GT(playerBody.y, bodyStartY) << "the player should fall onto the floor, not rest in the air";
}

// Wherever the player can fall, it lands on a wall and can jump again, rather
// than on the world's lower bound.
TEST(LevelFloors, CatchEveryFall)
{
    ASSERT_TRUE(enterSourceTree());
    frameClock.fps = 60;

    for (int level = firstLevel; level <= lastLevel; level++)
    {
        for (const Drop &drop : dropsOver(level))
        {
            EXPECT_TRUE(drop.settled)
                << "level " << level << ": a fall from (" << drop.start.body.x << ", "
                << drop.start.body.y << ") does not end on a floor, it ends in level "
                << drop.end.level << " at (" << drop.end.body.x << ", " << drop.end.body.y << ")";
        }
    }
}

} // namespace
