// The narrative text of the thirteen levels, told by the player's shape.
#include "world/narrative.h"

namespace
{

// One paragraph per level, in the shape's own voice. It tells what the player
// sees and does: a way on that often starts with a way back, and an outline
// that changes with the level (square, then three, five, seven, eight and
// twenty sides) while the body under it moves the same; going back a screen
// gives the old outline back.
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
    {"The hall is low and my corners feel loose,",
     "as if they were lent to me. Under, back, up,",
     "and out again.",
     nullptr},
    {"Three corners now, sharp to look at,",
     "yet I roll just as I did. If I go back",
     "I am four again.",
     nullptr},
    {"Five sides. My shape grows, and yet",
     "I roll the same. One screen back undoes one.",
     nullptr},
    {"Seven sides. Two shelves, and it is the second",
     "that hides the way down. I know it now.",
     nullptr},
    {"Eight. Almost a circle to look at,",
     "the same me inside.",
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
