// Saving the frozen game frame as a numbered BMP file.
#ifndef OVERLAY_SCREENSHOT_H
#define OVERLAY_SCREENSHOT_H

#include <cstdint>

// What the last save did, for the overlay's bottom bar: "Saved
// screenshot3.bmp", or why it failed in plain words.
struct SaveReport
{
    char text[64];
    int32_t madeAtMs; // frameClock.previousTicks of the pass that saved
    bool made;        // false until the first save
};

// Empty at start; saveScreenshot writes it, nothing else does.
extern SaveReport saveReport;

constexpr int32_t saveReportMs = 3000; // how long the bottom bar shows it

// Writes the snapshot to the first free screenshot<N>.bmp in the working
// directory; an existing file is never touched, and when nothing can be
// created nothing is written. Says what it did in saveReport, and a failure
// on stderr too.
void saveScreenshot();

// Whether the report is still shown at the frame clock's now.
bool saveReportShown(int32_t nowMs);

// A failed write's errno in a few plain words, as "no space left".
const char *plainReason(int error);

#endif
