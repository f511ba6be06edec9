// The closing of the story, told while the body rests at the journey's end:
// when each line and the card arrive, and how far each has faded in.
#include "world/ending.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "records/shared_records.h"
#include "world/body_events.h"
#include "world/credits.h"
#include "world/level_map.h"
#include "world/steering.h"

namespace
{

// The rest is counted in whole thousandths so that it adds up exactly: a
// scale of 60 / 62 is no exact float, and 93 of them would fall short of 90.
constexpr int32_t thousandthsPerSixtieth = 1000;
constexpr int32_t endingDelay = 90;          // 1/60 s of rest after letting go: 1.5 s
constexpr int32_t lineFade = 45;             // 1/60 s from the paper's white to full ink
constexpr int32_t readingPause = 30;         // 1/60 s after a line is in, however short
constexpr int32_t readingPerCharacter = 4;   // 1/60 s more per character of that line
constexpr int32_t cardFade = 60;             // 1/60 s
// Slower than this the body reads as lying still: the hollow's slopes and the
// rolling damping leave a creep of a few hundredths that no eye follows.
constexpr double stillSpeed = 0.02; // world units per 1/60 s

int lineCount(const char *const *lines)
{
    int count = 0;

    while (count < closingMaxLines && lines[count])
        count++;
    return count;
}

// The ink of something that starts to arrive at `arrival` (1/60 s) and takes
// `fade` (1/60 s) to be fully in, after a rest of `rest` thousandths.
int32_t inkAt(int32_t rest, int32_t arrival, int32_t fade)
{
    int64_t since = static_cast<int64_t>(rest) - static_cast<int64_t>(arrival) * thousandthsPerSixtieth;

    if (since <= 0)
        return 0;
    return static_cast<int32_t>(std::min<int64_t>(fullInk, since * fullInk / (fade * thousandthsPerSixtieth)));
}

} // namespace

Ending ending;

const char *const closingLines[] = {
    "Twenty sides, and nothing in me has changed.",
    "I only had to stop to find it out.",
    nullptr,
};

const char *const cardLines[cardLineCount + 1] = {
    gameName,
    gameAddress,
    "Escape, then Exit",
    nullptr,
};

int32_t closingArrival(const char *const *lines, int item)
{
    int32_t at = endingDelay;
    int count = std::min(item, lineCount(lines));

    for (int k = 0; k < count; k++)
        at += lineFade + readingPause + readingPerCharacter * static_cast<int32_t>(strlen(lines[k]));
    return at;
}

int32_t closingEnd(const char *const *lines)
{
    return closingArrival(lines, lineCount(lines)) + cardFade;
}

ClosingLook closingLookAt(const char *const *lines, int32_t restThousandths)
{
    ClosingLook look{};
    int count = lineCount(lines);

    for (int k = 0; k < count; k++)
        look.lineInk[k] = inkAt(restThousandths, closingArrival(lines, k), lineFade);
    look.cardInk = inkAt(restThousandths, closingArrival(lines, count), cardFade);
    return look;
}

ClosingLook closingLook()
{
    if (levelGeometry.level != endingLevel)
        return ClosingLook{};
    return closingLookAt(closingLines, ending.restThousandths);
}

bool endingBegun()
{
    return ending.restThousandths >= endingDelay * thousandthsPerSixtieth;
}

bool inTheHollow(int32_t level, float x, float y)
{
    return level == endingLevel && x >= hollowLeft && y >= hollowTop;
}

void noteEndingStep(float x0, float y0, double s)
{
    const PlayerBody &p = playerBody;

    // Pushing into the end wall is play, not rest; and any roll or jump
    // takes the closing away in the pass it is read.
    if (!inTheHollow(levelGeometry.level, p.x, p.y) || anySteeringDown())
    {
        ending = Ending{};
        return;
    }
    // Once begun, the closing goes on through whatever creep the body has
    // left without input.
    bool still = std::fabs(p.x - static_cast<double>(x0)) < stillSpeed * s &&
                 std::fabs(p.y - static_cast<double>(y0)) < stillSpeed * s;
    if (!still && !endingBegun())
    {
        ending.restThousandths = 0;
        return;
    }
    bool begunBefore = endingBegun();
    int32_t step = static_cast<int32_t>(std::lround(s * thousandthsPerSixtieth));
    ending.restThousandths =
        std::min(ending.restThousandths + step, closingEnd(closingLines) * thousandthsPerSixtieth);
    bodyEvents.settled = !begunBefore && endingBegun();
}
