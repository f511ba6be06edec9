// Bitmap font text: fixed 11-pixel advance, three alignments.
#ifndef DRAW_FONT_H
#define DRAW_FONT_H

#include <SDL.h>

constexpr int glyphAdvance = 11; // pixels

// Cell number 0 to 94 for a character; anything unprintable draws as " ".
int glyphIndex(unsigned char c);
// Left edge of the first glyph of a text of length bytes, for mode 1 (start
// at x), 2 (centred on x) or 3 (end at x); any other mode starts at 0.
int textLeft(int x, int length, int mode);
// Blits each glyph of text from the font sheet onto surface, tops at y.
void drawGlyphs(SDL_Surface *surface, int left, int y, const char *text);
// drawGlyphs onto screen at the left edge textLeft gives.
void drawText(int x, int y, const char *text, int mode);

#endif
