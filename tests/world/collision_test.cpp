// Pushing the player's circle out of rectangles, one pass in slot order.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "world/collision.h"
#include "world/level_map.h"
#include "world/motion.h"

namespace
{

constexpr float radius = 15.0f;  // world units, the player's circle
constexpr double rounded = 5e-5; // for figures given to 4 decimals

void setWalls(const std::vector<LevelRect> &walls)
{
    clearLevel();
    for (const LevelRect &w : walls)
        levelGeometry.rects[levelGeometry.count++] = new LevelRect(w);
}

// A centre before the pass and where it must end; exact figures are compared
// as floats, 4-decimal ones within half their last digit.
struct Push
{
    float x, y;
    double toX, toY;
    bool exact;
};

void expectPushes(const LevelRect &wall, const std::vector<Push> &cases)
{
    setWalls({wall});
    for (const Push &c : cases)
    {
        playerBody = PlayerBody{};
        playerBody.x = c.x;
        playerBody.y = c.y;
        playerBody.vx = 1.5f;
        playerBody.vy = -2.5f;
        resolveCollisions(radius);

        ASSERT_TRUE(std::isfinite(playerBody.x) && std::isfinite(playerBody.y)) << "from " << c.x << ", " << c.y;
        if (c.exact)
        {
            EXPECT_EQ(playerBody.x, static_cast<float>(c.toX)) << "from " << c.x << ", " << c.y;
            EXPECT_EQ(playerBody.y, static_cast<float>(c.toY)) << "from " << c.x << ", " << c.y;
        }
        else
        {
            EXPECT_NEAR(playerBody.x, c.toX, rounded) << "from " << c.x << ", " << c.y;
            EXPECT_NEAR(playerBody.y, c.toY, rounded) << "from " << c.x << ", " << c.y;
        }
        // Velocities are left to the motion step.
        EXPECT_EQ(playerBody.vx, 1.5f);
        EXPECT_EQ(playerBody.vy, -2.5f);
    }
}

} // namespace

TEST(Collision, OneRectanglePushesThroughItsNearestSideOrCorner)
{
    expectPushes({10, 10, 10, 10}, {
        // Above and below.
        {15, 8, 15, -5, true},
        {15, 10, 15, -5, true},
        {15, 22, 15, 35, true},
        {15, 20, 15, 35, true},
        {15, -4.9f, 15, -5, true},
        // Left and right.
        {10, 15, -5, 15, true},
        {20, 15, 35, 15, true},
        {25, 15, 35, 15, true},
        // Strictly inside: no push.
        {15, 15, 15, 15, true},
        // Touching an edge with the bounding square only: no contact.
        {15, -5, 15, -5, true},
        {15, 35, 15, 35, true},
        {-5, 15, -5, 15, true},
        {35, 15, 35, 15, true},
        // Corners.
        {25, 25, 30.6066, 30.6066, false},
        {30, 30, 30.6066, 30.6066, false},
        {5, 5, -0.6066, -0.6066, false},
        {20, 5, 23.4164, 3.2918, false},
        {20, 20, 20.6066, 20.6066, false},
        {21, 5, 22.9417, -4.7087, false},
        // Inside the bounding square but 15.56 from the corner: no push.
        {31, 31, 31, 31, true},
    });
}

TEST(Collision, CornerPushesRoundEveryStepToSinglePrecision)
{
    // The first two are figures above carried to the last float digit; with the
    // unit vector kept in double they land one float step away. The third
    // divides the unrounded x - cx: the rounded dx moves it by a step too.
    expectPushes({10, 10, 10, 10}, {
        {5, 5, -0.606601536f, -0.606601536f, true},
        {20, 5, 23.4164085f, 3.29179621f, true},
        {0.1f, 0.3f, -0.714275241f, -0.49782455f, true},
    });
}

TEST(Collision, ACentreOnItsCornerStaysWhereItIs)
{
    expectPushes({0, 0, 10, 10}, {
        // Exactly on the corner: no direction to push along.
        {0, 0, 0, 0, true},
        // So close that the squared distance rounds to 0 in single precision.
        {-1e-30f, -1e-30f, -1e-30f, -1e-30f, true},
        // Close but still measurable: pushed out along the diagonal.
        {-1e-20f, -1e-20f, -10.6066, -10.6066, false},
    });
}

TEST(Collision, RectanglesAreTreatedOnceInSlotOrder)
{
    const LevelRect left = {0, 10, 10, 10};
    const LevelRect right = {20, 10, 10, 10};
    const struct
    {
        std::vector<LevelRect> walls;
        float toX;
    } cases[] = {
        // Each push lands strictly inside the other rectangle, which then holds still.
        {{left, right}, 25},
        {{right, left}, 5},
    };

    for (const auto &c : cases)
    {
        setWalls(c.walls);
        playerBody.x = 12;
        playerBody.y = 15;
        resolveCollisions(radius);
        EXPECT_EQ(playerBody.x, c.toX);
        EXPECT_EQ(playerBody.y, 15.0f);
    }
}
