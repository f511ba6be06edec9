// Saving the frozen game frame as a numbered BMP file.
#ifndef OVERLAY_SCREENSHOT_H
#define OVERLAY_SCREENSHOT_H

// Writes the snapshot to the first free screenshot<N>.bmp in the working
// directory; an existing file is never touched, and when nothing can be
// created nothing is written.
void saveScreenshot();

#endif
