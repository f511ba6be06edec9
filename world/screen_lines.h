// The text the current screen shows, as lines in reading order, for a
// reader that cannot see the frame.
#ifndef WORLD_SCREEN_LINES_H
#define WORLD_SCREEN_LINES_H

// Room for a level's story, the controls line, the closing's rows and the
// card's; a test checks that the fullest screen fits.
constexpr int screenMaxLines = 12;

// Fills lines with the lines that drawScene writes on the current screen,
// top to bottom, and returns their count (at most screenMaxLines).
int screenLines(const char *lines[screenMaxLines]);

#endif
