// The story's shape: line counts and lengths that the screen layout relies on.
#include "world/narrative.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "world/motion.h"

// Walks the null-ended list of lines that narrativeLines gives for a level and holds it to a table
// of expected lengths, then checks that levels outside the range give an empty list.
TEST(Narrative, EveryLevelHasItsLineCountsAndLengths)
{
    const std::vector<std::vector<int>> lengths = {
        {21},         {31, 20},     {35, 44, 42}, {37, 45, 41, 22}, {36, 18}, {41, 46, 34}, {41},
        {42, 44, 14}, {36, 38, 16}, {35, 44},     {46, 39},         {34, 19}, {15},
    };

    // Fatal, because the loop below indexes lengths by level - 1 up to lastLevel and a shorter
    // table would be read past its end.
    ASSERT_EQ(static_cast<int>(lengths.size()), lastLevel);
    EXPECT_STREQ(narrativeLines(1)[0], "Wandering Polygons...");
    for (int level = firstLevel; level <= lastLevel; level++)
    {
        const char *const *lines = narrativeLines(level);
        const std::vector<int> &want = lengths[level - 1];
        size_t k = 0;

        for (; lines[k]; k++)
        {
            // Stops before want[k] runs past its end; too few lines show up only in the count
            // after the loop.
            ASSERT_LT(k, want.size()) << "level " << level << " has too many lines";
            const char *line = lines[k];
            int length = static_cast<int>(strlen(line));
            EXPECT_EQ(length, want[k]) << "level " << level << ": \"" << line << "\"";
            EXPECT_NE(line[0], ' ') << "level " << level << ": \"" << line << "\"";
            EXPECT_NE(line[length - 1], ' ') << "level " << level << ": \"" << line << "\"";
            for (int i = 0; i < length; i++)
                EXPECT_TRUE(line[i] >= 32 && line[i] <= 126) << "level " << level << ", line " << k << ", byte " << i;
            // A line never ends on a word of one letter, such as a lone "I".
            int end = length;
            // Skips closing punctuation: "Wandering Polygons..." takes end from 21 to 18, then
            // start stops at 10, a word of 8.
            while (end > 0 && !isalnum(static_cast<unsigned char>(line[end - 1])))
                end--;
            int start = end;
            while (start > 0 && isalnum(static_cast<unsigned char>(line[start - 1])))
                start--;
            // An apostrophe also bounds a word, so a line ending in "don't" would fail on its "t".
            EXPECT_GT(end - start, 1) << "level " << level << ": \"" << line << "\"";
        }
        EXPECT_EQ(k, want.size()) << "level " << level;
    }
}

TEST(Narrative, LevelsOutsideOneToThirteenHaveNoLines)
{
    for (int level : {0, -1, 14, 1000})
        EXPECT_EQ(narrativeLines(level)[0], nullptr) << level;
}
