// The story: a few lines of first-person text for each level.
#ifndef WORLD_NARRATIVE_H
#define WORLD_NARRATIVE_H

constexpr int narrativeMaxLines = 4;

// Null-terminated list of the level's lines; an empty list outside firstLevel
// to lastLevel.
const char *const *narrativeLines(int level);

#endif
