// The glyph sheet: 95 cells of 15 x 21 for character codes 32 to 126.
#ifndef TOOLS_ART_FONT_SHEET_H
#define TOOLS_ART_FONT_SHEET_H

#include <string>

#include "canvas.h"

constexpr int fontCellWidth = 15;  // pixels
constexpr int fontCellHeight = 21; // pixels
constexpr int fontCellCount = 95;
constexpr int fontFirstCode = 32;

// Renders the glyphs of the TrueType font at fontPath; false (and an empty
// canvas) when the font cannot be read.
bool makeFontSheet(const std::string &fontPath, Canvas &sheet);

#endif
