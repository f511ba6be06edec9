// The narrative text of the thirteen levels, told by the player's shape.
#include "world/narrative.h"

namespace
{

const char *const story[narrativeLevels][narrativeMaxLines + 1] = {
    {"Wandering Polygons...", nullptr},
    {nullptr},
    {nullptr},
    {nullptr},
    {nullptr},
    {nullptr},
    {nullptr},
    {nullptr},
    {nullptr},
    {nullptr},
    {nullptr},
    {nullptr},
    {nullptr},
};

const char *const noLines[] = {nullptr};

} // namespace

const char *const *narrativeLines(int level)
{
    if (level < 1 || level > narrativeLevels)
        return noLines;
    return story[level - 1];
}
