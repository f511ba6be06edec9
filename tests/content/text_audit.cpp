// The look at every state of play: whether the body covers a line of the
// story, and whether it reaches into the last wall.
#include "content/level_play.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "world/controls_hint.h"
#include "world/narrative.h"
#include "world/scene.h"

namespace levelplay
{

namespace
{

// What the screen shows must stay readable: the body, drawn as a polygon of
// radius 30 pixels around twice its centre, never reaches a line of the
// level's narrative, each line taken as the box from its x to x + 11 per
// character and 21 pixels high; on the first screen the line of controls
// counts as well, and on the last the closing and its card, as if they
// always showed. The closing counts as all the rows it may fill, each as
// long as a line may be, so that rewording it keeps the audit's word.

constexpr int lineLeft = 40;     // pixels
constexpr int lineTop = 50;      // pixels, the first line
constexpr int lineStep = 30;     // pixels
constexpr int lineHeight = 21;   // pixels
constexpr int lineAdvance = 11;  // pixels per character
constexpr int hintTop = 110;     // pixels
constexpr double drawnRadius = 30; // pixels

struct TextBox
{
    int left, top, right, bottom;
};

std::vector<TextBox> textBoxesOf(int32_t level)
{
    std::vector<TextBox> boxes;
    auto add = [&](int top, const char *text) {
        boxes.push_back({lineLeft, top, lineLeft + lineAdvance * static_cast<int>(strlen(text)), top + lineHeight});
    };
    const char *const *lines = narrativeLines(level);
    for (int k = 0; lines[k]; k++)
        add(lineTop + lineStep * k, lines[k]);
    if (level == 1)
        add(hintTop, controlsHintText);
    if (level == endingLevel)
    {
        const std::string longest(closingMaxLength, 'x');
        for (int k = 0; k < closingMaxLines; k++)
            add(closingY + closingLineStep * k, longest.c_str());
        boxes.push_back({cardLeft, cardTop, cardLeft + cardWidth, cardTop + cardHeight});
    }
    return boxes;
}

struct Story
{
    std::vector<TextBox> boxes;
    double clearBelow = 0; // world units: a centre lower than this covers nothing
};

// Each level's boxes, worked out when first needed.
std::vector<Story> stories(lastLevel + 1);

Audit record;

} // namespace

bool coversText(int32_t level, float x, float y)
{
    if (level < firstLevel || level > lastLevel)
        return false;
    Story &story = stories[level];
    if (story.boxes.empty())
    {
        story.boxes = textBoxesOf(level);
        for (const TextBox &b : story.boxes)
            story.clearBelow = std::max(story.clearBelow, (b.bottom + drawnRadius) / 2 + 1);
    }
    // Nearly every state of play is far below the story.
    if (y > story.clearBelow)
        return false;

    double cx = worldToScreen(x);
    double cy = worldToScreen(y);
    for (const TextBox &b : story.boxes)
    {
        double dx = cx - std::clamp(cx, static_cast<double>(b.left), static_cast<double>(b.right));
        double dy = cy - std::clamp(cy, static_cast<double>(b.top), static_cast<double>(b.bottom));
        if (dx * dx + dy * dy < drawnRadius * drawnRadius)
            return true;
    }
    return false;
}

bool pastTheEnd(int32_t level, float x)
{
    return level == endingLevel && static_cast<double>(x) + bodyRadius > endWallLeft + 0.5;
}

Audit &audit() { return record; }

void noteState()
{
    Audit &a = audit();
    auto sight = [](Sighting &s) {
        if (s.count++ == 0)
            s.first = captureState();
    };
    if (coversText(levelGeometry.level, playerBody.x, playerBody.y))
        sight(a.textCovered);
    if (pastTheEnd(levelGeometry.level, playerBody.x))
        sight(a.pastTheEnd);
}

} // namespace levelplay
