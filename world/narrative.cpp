// The narrative text of the thirteen levels, told by the player's shape.
#include "world/narrative.h"

#include "world/motion.h"

namespace
{

// One paragraph per level, in the shape's own voice: what it notices, fears
// or comes to think in each room, never what to press nor where the way
// goes. It sets out, is fooled by a blank wall, grows sure and then doubts,
// and watches its outline change with the level (square, then three, five,
// seven, eight and twenty sides) while the body under it rolls the same,
// until it settles. Every line says only what the screen shows.
const char *const story[lastLevel][narrativeMaxLines + 1] = {
    {"Wandering Polygons...", nullptr},
    {"Square and new, I roll on until",
     "the ground runs out.",
     nullptr},
    {"A ledge, a hall, then a blank wall.",
     "Was I wrong to be so sure of myself? I stop,",
     "and look again at all I have come through.",
     nullptr},
    {"Teeth hang from the roof, stones wait",
     "under them. The roof decides what my jump is,",
     "so I learn to wait, and choose my moment.",
     "I grow sure of myself.",
     nullptr},
    {"Walls higher than my jump, and still",
     "I climb them. Why?",
     nullptr},
    {"The shelf ends at a wall. What is left is",
     "a drop so sheer it seemed to be the end of me.",
     "Before now, an end was not an end.",
     nullptr},
    {"Low halls; the floor of each has its gap.",
     nullptr},
    {"The walls here fold back over one another,",
     "floor on floor. Is any way ever straight, or",
     "am I lost now?",
     nullptr},
    {"Three corners now, sharp as a blade.",
     "A ledge hangs alone over the pit here.",
     "Still I roll on.",
     nullptr},
    {"Five sides. Each edge gets shorter,",
     "yet I am the same. Rooms stacked upon rooms.",
     nullptr},
    {"Seven sides. A lone stone floats over the pit.",
     "Not every gap wants all I have to give.",
     nullptr},
    {"Eight sides now. Nearly round, and",
     "still only a shape.",
     nullptr},
    {"Here, I settle.",
     nullptr},
};

const char *const noLines[] = {nullptr};

} // namespace

const char *const *narrativeLines(int level)
{
    if (level < firstLevel || level > lastLevel)
        return noLines;
    return story[level - 1];
}
