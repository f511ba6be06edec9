// The button sheet: two rows (normal, highlighted) of nine 21 x 21 pieces.
#ifndef TOOLS_ART_BUTTON_SHEET_H
#define TOOLS_ART_BUTTON_SHEET_H

#include "canvas.h"

constexpr int buttonCell = 21;        // pixels
constexpr int buttonColumns = 9;
constexpr int buttonRows = 2;
constexpr int buttonInsideWidth = 300; // pixels
constexpr int buttonInsideHeight = 15; // pixels
constexpr int buttonFrameWidth = buttonInsideWidth + 2 * buttonCell;   // 342 pixels
constexpr int buttonFrameHeight = buttonInsideHeight + 2 * buttonCell; // 57 pixels

// The whole 342 x 57 button as it should look on screen, row 0 or 1.
Canvas makeButtonFrame(int row);
// The sheet cut from both frames; false when the pieces would not put the
// frames back together exactly.
bool makeButtonSheet(Canvas &sheet);
// The frame the game assembles from the sheet's row, with its own blits.
Canvas assembleButtonFrame(const Canvas &sheet, int row);

#endif
