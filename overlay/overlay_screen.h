// The overlay's screen: sliding buttons, the date and clock bar, the credit bar.
#ifndef OVERLAY_OVERLAY_SCREEN_H
#define OVERLAY_OVERLAY_SCREEN_H

#include <cstddef>
#include <ctime>

// The maker's line on the bottom bar; packagers change it here.
extern const char *const creditLine;
// Follows the credit line while the music is off.
extern const char *const mutedNote;

// The three buttons, and what a click on each does.
void drawOverlayMenu();
// Both bars with the date, the 12-hour clock and the credit line.
void drawOverlayBars();

// A position between its closed and open values at progress (0..100).
int slidePosition(float progress, int closed, int open);
// "Thursday February 29th 2024"
void formatDate(char *text, size_t size, const struct tm &t);
// "1:30:00 PM"
void formatClock(char *text, size_t size, const struct tm &t);

#endif
