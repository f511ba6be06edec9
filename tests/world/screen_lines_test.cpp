// The screen's lines for a reader: the story of the level, with the controls
// line and the closing exactly while the frame shows them.
#include "world/screen_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/controls_hint.h"
#include "world/ending.h"
#include "world/level_map.h"
#include "world/narrative.h"

namespace
{

std::vector<std::string> listed(const char *const *lines)
{
    std::vector<std::string> out;
    for (int k = 0; lines[k]; k++)
        out.push_back(lines[k]);
    return out;
}

std::vector<std::string> shownNow()
{
    const char *lines[screenMaxLines];
    int count = screenLines(lines);
    return std::vector<std::string>(lines, lines + count);
}

} // namespace

TEST(ScreenLines, FollowWhatTheScreenShows)
{
    struct Case
    {
        int level;
        bool moved;
        bool closing;
        bool hint;    // expected: the controls line follows the story
        bool closed;  // expected: the closing follows
    };
    const Case cases[] = {
        {1, false, false, true, false},  // a new run: the story and the keys
        {1, true, false, false, false},  // the player has rolled: the keys go
        {2, false, false, false, false}, // the keys are for the first screen only
        {12, true, false, false, false},
        {endingLevel, true, false, false, false},
        {endingLevel, true, true, false, true}, // the fullest screen
    };
    for (const Case &c : cases)
    {
        levelGeometry.level = c.level;
        controlsHint.playerHasMoved = c.moved;
        ending.shown = c.closing;

        std::vector<std::string> want = listed(narrativeLines(c.level));
        if (c.hint)
            want.push_back(controlsHintText);
        if (c.closed)
        {
            std::vector<std::string> closing = listed(closingLines);
            want.insert(want.end(), closing.begin(), closing.end());
        }
        EXPECT_EQ(shownNow(), want) << "level " << c.level << ", moved " << c.moved << ", closing " << c.closing;
    }
}

TEST(ScreenLines, EveryLevelWithTheClosingFits)
{
    ending.shown = true;
    controlsHint.playerHasMoved = false;
    for (int level = 1; level <= narrativeLevels; level++)
    {
        levelGeometry.level = level;
        size_t want = listed(narrativeLines(level)).size() + (level == 1 ? 1 : 0) + listed(closingLines).size();
        EXPECT_EQ(shownNow().size(), want) << "level " << level;
    }
}
