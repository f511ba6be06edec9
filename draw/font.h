// Bitmap font text: fixed 11-pixel advance, three alignments.
#ifndef DRAW_FONT_H
#define DRAW_FONT_H

#include <SDL.h>

constexpr int glyphAdvance = 11;   // pixels
constexpr int fontCellWidth = 15;  // pixels: a glyph reaches 4 past its advance
constexpr int fontCellHeight = 21; // pixels

// Cell number 0 to 94 for a character; anything unprintable draws as " ".
int glyphIndex(unsigned char c);
// Left edge of the first glyph of a text of length bytes, for mode 1 (start
// at x), 2 (centred on x) or 3 (end at x); any other mode starts at 0.
int textLeft(int x, int length, int mode);
// Blits each glyph of text from the font sheet onto surface, tops at y.
void drawGlyphs(SDL_Surface *surface, int left, int y, const char *text);
// drawGlyphs onto screen at the left edge textLeft gives.
void drawText(int x, int y, const char *text, int mode);

constexpr int fullInk = 255; // a glyph as the sheet has it
constexpr int largestGlyphScale = 4;

// drawGlyphs with each glyph's own alpha taken at ink / fullInk, rounded (0
// draws nothing, fullInk draws as drawGlyphs), and each of its pixels drawn
// as a scale x scale block (1 to largestGlyphScale), the advance growing
// with it. The blend is drawGlyphs' own, so a fade is the same bytes on
// every target.
void drawFadedGlyphs(SDL_Surface *surface, int left, int y, const char *text, int scale, int ink);
// drawFadedGlyphs onto screen, placed as drawText places text of that scale.
void drawFadedText(int x, int y, const char *text, int mode, int scale, int ink);

#endif
