// The narrative text of the thirteen levels, told by the player's shape.
#include "world/narrative.h"

namespace
{

// One paragraph per level, in the shape's own voice; the shape changes with
// the level (square, then three, five, seven, eight and twenty sides).
const char *const story[narrativeLevels][narrativeMaxLines + 1] = {
    {"Wandering Polygons...", nullptr},
    {"I woke up with four corners and",
     "no idea where to go.",
     nullptr},
    {"A square does not roll. It tips, it",
     "falls, it tips again; every step is a little",
     "collapse. Still, the only way out is east.",
     nullptr},
    {"The walls are black and never move. I",
     "have learned to leap at them corner first and",
     "land on whichever face the ground offers.",
     "It hurts less, mostly.",
     nullptr},
    {"At night, I dream of a shape without",
     "a corner to catch.",
     nullptr},
    {"There was a ledge I could not climb, so I",
     "pushed against it until my edges ached. Then I",
     "found a way round it. That counts.",
     nullptr},
    {"I stopped counting the screens behind me.",
     nullptr},
    {"My corners feel loose today, as if someone",
     "had only lent them to me. I can feel change.",
     "I'm not ready.",
     nullptr},
    {"It happened in the night. Now I have",
     "three corners, sharp as a shout, and I",
     "feel every bump.",
     nullptr},
    {"Then five. My lost corner came home",
     "and brought a friend. The rolling is easier.",
     nullptr},
    {"Seven now. New corners arrive each time I pass",
     "the edge of the world. I no longer ask.",
     nullptr},
    {"Eight. The floor hardly notices me",
     "now as I roll past.",
     nullptr},
    {"Now I can roll.",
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
