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
    {"I woke up square. Four corners,",
     "and a hill to climb.",
     nullptr},
    {"A black ceiling hangs over me here.",
     "The far wall is too high, so the way on lies",
     "back under the shelf and down a dark hole.",
     nullptr},
    {"A ledge hangs from the ceiling. Under",
     "it I go, turn, climb on, and from its far end",
     "up to the shelf that leads to the window.",
     "I climb by going back.",
     nullptr},
    {"The wall again, and again the shelf.",
     "Back in, and down.",
     nullptr},
    {"The way runs right, then left, and right;",
     "and I glide along it, just as smooth as wheels",
     "although every side of me is flat.",
     nullptr},
    {"I stop counting: over, back, under, down.",
     nullptr},
    {"Each way up here turns back on itself, and",
     "again. Is the way on ever straight, or is it",
     "going nowhere?",
     nullptr},
    {"Three corners now, sharp as a blade.",
     "On the narrow ledge, they let me stop.",
     "Back, I am four.",
     nullptr},
    {"Five sides. Two doors, in one wall:",
     "the high one leads on, the low only lets in.",
     nullptr},
    {"Seven sides. Down here the one way up is back,",
     "and the way on is low, where hops fail.",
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
