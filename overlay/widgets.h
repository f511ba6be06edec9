// Overlay widgets: button frames, labelled buttons and the pointer image.
#ifndef OVERLAY_WIDGETS_H
#define OVERLAY_WIDGETS_H

#include <cstdint>

// A 342 x 57 frame from the button sheet's row (0 normal, 1 highlighted),
// anchored at the top-left of its 300 x 15 inside.
void drawButtonFrame(int x, int y, uint8_t row);
// A button centred on line y, highlighted while hovered; true on the frame
// the left button goes down over it.
bool menuButton(int y, const char *label);
// The same, highlighted when lit says so.
bool menuButton(int y, const char *label, bool lit);
// The pointer image centred on the mouse, from the second call on.
void drawPointer();
// Whether drawPointer would draw the pointer now.
bool pointerShows();

// Whether the mouse at (mouseX, mouseY) is over a button centred on line y.
bool buttonHovered(int mouseX, int mouseY, int y);

#endif
