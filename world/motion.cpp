// Player motion and level progression, scaled by the measured frame rate.
#include "world/motion.h"

#include "records/shared_records.h"
#include "world/body_events.h"
#include "world/collision.h"
#include "world/controls_hint.h"
#include "world/ending.h"
#include "world/level_map.h"

namespace
{

// Velocities are per 1/60 s; a step moves by velocity times 60 / fps.
constexpr double framesPerSecondUnit = 60.0;
constexpr float smallestScale = 0.2f;   // single precision on purpose
constexpr double largestScale = 3;
constexpr double rollAcceleration = 0.125; // world units per 1/60 s, per step
constexpr float gravity = 0.07f;           // world units per 1/60 s, per step
constexpr double leftBound = 15;           // world units
constexpr double rightBound = 305;         // world units
constexpr float rollDamping = 0.04f;       // per 1/60 s; turns vx into angle too
constexpr float fallDamping = 0.005f;      // per 1/60 s
constexpr float jumpVelocity = -3.25f;     // world units per 1/60 s

} // namespace

float frameScale(int32_t fps)
{
    // 60 / 0 is an infinite scale; clamping it gives the upper bound.
    float s = fps == 0 ? static_cast<float>(largestScale)
                       : static_cast<float>(framesPerSecondUnit / fps);

    if (s > largestScale)
        s = static_cast<float>(largestScale);
    if (s < smallestScale)
        s = smallestScale;
    return s;
}

// No entry lies past the other side's exit, so a body that has just changed
// level is where it belongs: one step changes the level at most once.
static_assert(enterFromRight <= rightExit && enterFromLeft >= leftExit, "an entry past an exit");

LevelPlace placeAfterExits(int32_t level, float x)
{
    if (level > firstLevel && x < leftExit)
        return {level - 1, enterFromRight};
    if (level < lastLevel && x > rightExit)
        return {level + 1, enterFromLeft};
    return {level, x};
}

int32_t sidesForLevel(int32_t level)
{
    switch (level)
    {
    case 9:
        return 3;
    case 10:
        return 5;
    case 11:
        return 7;
    case 12:
        return 8;
    case lastLevel:
        return 20;
    default:
        return 4;
    }
}

void updatePlayer()
{
    PlayerBody &p = playerBody;
    double s = frameScale(frameClock.fps);
    float x0 = p.x;
    float y0 = p.y;

    SteeringInputs held = steeringInputs();
    bool rollLeft = held.rollLeft;
    bool rollRight = held.rollRight;
    if (rollLeft)
        p.vx = static_cast<float>(p.vx - rollAcceleration * s);
    if (rollRight)
        p.vx = static_cast<float>(p.vx + rollAcceleration * s);
    p.vy = static_cast<float>(p.vy + gravity * s);
    // How fast the body falls into whatever may catch it in this step.
    float fallSpeed = p.vy;

    p.x = static_cast<float>(x0 + p.vx * s);
    p.y = static_cast<float>(y0 + p.vy * s);
    float predictedY = p.y;

    resolveCollisions(bodyRadius);

    // Only a push upward counts as standing on something.
    bool grounded = predictedY > p.y;
    bool jumpPending = grounded && held.jump;

    if (p.x < leftBound)
        p.x = static_cast<float>(leftBound);
    if (p.x > rightBound)
        p.x = static_cast<float>(rightBound);
    if (p.y > bottomBound)
        p.y = static_cast<float>(bottomBound);

    // Whatever walls and bounds stopped is taken out of the velocity here.
    p.vx = static_cast<float>((p.x - static_cast<double>(x0)) / s);
    p.vy = static_cast<float>((p.y - static_cast<double>(y0)) / s);

    p.angle = static_cast<float>(p.angle - rollDamping * static_cast<double>(p.vx) * s);
    p.vx = static_cast<float>(p.vx - rollDamping * static_cast<double>(p.vx) * s);
    p.vy = static_cast<float>(p.vy - fallDamping * static_cast<double>(p.vy) * s);

    if (jumpPending)
        p.vy = jumpVelocity;
    // A roll key counts even when a wall holds the body still: the player
    // has found the keys, which is all the first screen's hint is for.
    if (rollLeft || rollRight || jumpPending)
        controlsHint.playerHasMoved = true;

    LevelPlace place = placeAfterExits(levelGeometry.level, p.x);
    if (place.level != levelGeometry.level)
    {
        levelGeometry.level = place.level;
        p.x = place.x;
        loadLevel();
    }

    p.sides = sidesForLevel(levelGeometry.level);
    // Afresh before noteEndingStep, which adds the settling.
    bodyEvents = stepEvents(bodyEvents, grounded, fallSpeed, jumpPending);
    noteEndingStep(x0, y0, s);
}
