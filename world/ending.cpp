// The closing of the story, shown while the body rests at the journey's end.
#include "world/ending.h"

#include <cmath>

#include "draw/shared_records.h"
#include "world/body_events.h"
#include "world/level_map.h"

namespace
{

constexpr double closingDelay = 120; // 1/60 s of motion: two seconds at any frame rate
// Slower than this the body reads as lying still: the hollow's slopes and the
// rolling damping leave a creep of a few hundredths that no eye follows.
constexpr double stillSpeed = 0.02; // world units per 1/60 s

} // namespace

Ending ending;

const char *const closingLines[] = {
    "Twenty sides, and nothing in me has changed.",
    "I only had to stop to find it out.",
    "Zorvo",
    "Escape, then Exit, when you are ready.",
    nullptr,
};

bool inTheHollow(int32_t level, float x, float y)
{
    return level == endingLevel && x >= hollowLeft && y >= hollowTop;
}

void noteEndingStep(float x0, float y0, double s)
{
    const PlayerBody &p = playerBody;

    if (!inTheHollow(levelGeometry.level, p.x, p.y))
    {
        ending = Ending{};
        return;
    }
    // Once shown, the closing stays while the body stays in the hollow, even
    // through a nudge: it goes only when the player rolls away.
    bool still = std::fabs(p.x - static_cast<double>(x0)) < stillSpeed * s &&
                 std::fabs(p.y - static_cast<double>(y0)) < stillSpeed * s;
    if (!still)
    {
        ending.stillSixtieths = 0;
        return;
    }
    ending.stillSixtieths = static_cast<float>(ending.stillSixtieths + s);
    bodyEvents.settled = !ending.shown && ending.stillSixtieths >= closingDelay;
    if (ending.stillSixtieths >= closingDelay)
        ending.shown = true;
}
