// The narrative text of the thirteen levels, told by the player's shape.
#include "world/narrative.h"

namespace
{

// One paragraph per level, in the shape's own voice: what it notices, fears
// or learns in each room, never what to press. It wakes, finds the first way
// back, grows sure and then doubts, and watches its outline change with the
// level (square, then three, five, seven, eight and twenty sides) while the
// body under it rolls the same, until it settles.
const char *const story[narrativeLevels][narrativeMaxLines + 1] = {
    {"Wandering Polygons...", nullptr},
    {"I wake up square on soft ground",
     "that breaks. I jump.",
     nullptr},
    {"A ledge, a hall, then a blank wall.",
     "The way on was behind me all the while, down",
     "in the dark under the ledge I had crossed.",
     nullptr},
    {"Teeth hang from the roof, stones wait",
     "under them. I learn when to leave the ground,",
     "and when to wait. Where it opens, I rise.",
     "I grow sure of myself.",
     nullptr},
    {"Walls higher than my jump, and still",
     "I climb them. Why?",
     nullptr},
    {"The shelf ends at a wall. What is left is",
     "a shaft so black it seems to be the end of me.",
     "It is the way, under all the rest.",
     nullptr},
    {"Low steps. In a hurry I miss all of them.",
     nullptr},
    {"Each way up here turns back on itself, and",
     "again. Is the way on ever straight, or is it",
     "going nowhere?",
     nullptr},
    {"Three corners now, sharp as a blade.",
     "On the narrow ledge, they let me stop.",
     "Back, I am four.",
     nullptr},
    {"Five sides. My edges grow. I remain",
     "the same. Of two doors, one only lets me in.",
     nullptr},
    {"Seven sides. Down here the one way up is back,",
     "and the way on runs low, under my feet.",
     nullptr},
    {"Eight. Almost a circle, yet I know",
     "when to stop. I do.",
     nullptr},
    {"Here, I settle.",
     nullptr},
};

const char *const noLines[] = {nullptr};

} // namespace

const char *const *narrativeLines(int level)
{
    if (level < 1 || level > narrativeLevels)
        return noLines;
    return story[level - 1];
}
