// The overlay's screen: sliding buttons, the date and clock bar, the credit bar.
#ifndef OVERLAY_OVERLAY_SCREEN_H
#define OVERLAY_OVERLAY_SCREEN_H

#include <cstddef>
#include <cstdint>
#include <ctime>

// Follows the credit line while the music is off.
extern const char *const mutedNote;

// The three buttons, and what a click on each does.
void drawOverlayMenu();
// Both bars with the date, the 12-hour clock and the credit line
// (world/credits.h).
void drawOverlayBars();

// Everything the overlay's picture is made from at the start of a pass,
// before updateOverlay steps it, with the calendar second `now` and the
// frame clock's nowMs: two equal looks give the same picture. The
// backdrop follows from the frame frozen when the overlay opened.
struct OverlayLook
{
    int32_t progressBits; // overlayState.progress, bit for bit
    int32_t open;
    int32_t focusButton;
    int32_t focusDrawn;
    int32_t second;       // the calendar second the bar shows
    int32_t reportShown;
    int32_t reportMadeAtMs;
    int32_t muted;
};
OverlayLook overlayLook(time_t now, int32_t nowMs);

// A position between its closed and open values at progress (0..100).
int slidePosition(float progress, int closed, int open);
// "Thursday February 29th 2024"
void formatDate(char *text, size_t size, const struct tm &t);
// "1:30:00 PM"
void formatClock(char *text, size_t size, const struct tm &t);

#endif
