// The screen's lines for a reader: the story of the level, with the controls
// line and the closing exactly while the frame shows them.
#include "world/screen_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        bool hint; // expected: the controls line follows the story
    };
    const Case cases[] = {
        {1, false, true},   // a new run: the story and the keys
        {1, true, false},   // the player has rolled: the keys go
        {2, false, false},  // the keys are for the first screen only
        {12, true, false},
        {endingLevel, true, false},
    };
    ending = Ending{};
    for (const Case &c : cases)
    {
        levelGeometry.level = c.level;
        controlsHint.playerHasMoved = c.moved;

        std::vector<std::string> want = listed(narrativeLines(c.level));
        if (c.hint)
            want.push_back(controlsHintText);
        EXPECT_EQ(shownNow(), want) << "level " << c.level << ", moved " << c.moved;
    }
}

// Each closing line is read out from its first ink, after the story and in
// order; the card's lines follow once it shows.
TEST(ScreenLines, TheClosingLinesJoinAsTheyArriveAndThenTheCard)
{
    const std::vector<std::string> story = listed(narrativeLines(endingLevel));
    const std::vector<std::string> closing = listed(closingLines);
    const std::vector<std::string> card = listed(cardLines);
    ASSERT_EQ(card, (std::vector<std::string>{"Zorvo", "https://zorvo.example.org", "Escape, then Exit"}));
    levelGeometry.level = endingLevel;
    controlsHint.playerHasMoved = true;

    ending = Ending{closingArrival(closingLines, 0) * 1000};
    EXPECT_EQ(shownNow(), story) << "at the first line's arrival, before its ink";
    for (size_t k = 0; k <= closing.size(); k++)
    {
        ending = Ending{closingArrival(closingLines, static_cast<int>(k)) * 1000 + 1000};
        std::vector<std::string> want = story;
        want.insert(want.end(), closing.begin(), closing.begin() + std::min(k + 1, closing.size()));
        if (k == closing.size())
            want.insert(want.end(), card.begin(), card.end());
        EXPECT_EQ(shownNow(), want) << "item " << k << " arriving";
    }

    // Off the ending's screen nothing of it is read, whatever the count says.
    levelGeometry.level = endingLevel - 1;
    EXPECT_EQ(shownNow(), listed(narrativeLines(endingLevel - 1)));
    ending = Ending{};
}
