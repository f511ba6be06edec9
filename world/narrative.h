// The story: a few lines of first-person text for each level.
#ifndef WORLD_NARRATIVE_H
#define WORLD_NARRATIVE_H

constexpr int narrativeLevels = 13;
constexpr int narrativeMaxLines = 4;

// Null-terminated list of the level's lines; an empty list outside 1 to 13.
const char *const *narrativeLines(int level);

#endif
