// Glyphs from a monospaced outline font, rasterised by FreeType into fixed
// 11-pixel slots, with a faint paper halo so they read on any fill.
#include "font_sheet.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "palette.h"

namespace
{

constexpr int pixelSize = 17;      // pixels per em
constexpr int slotLeft = 1;        // pixels; column 0 is left for the halo
constexpr int slotWidth = 11;      // pixels, the text advance
constexpr int baselineRow = 16;    // pixels from the cell top
constexpr float inkGamma = 0.85f;  // < 1 darkens thin stems a little
constexpr float haloAlpha = 0.45f; // of the paper halo at full strength
constexpr float haloDiagonal = 0.6f; // weight of the diagonal neighbours
constexpr int subpixel = 64;       // FreeType's 26.6 fixed point

// One glyph's coverage, 0..1, in a cell-sized grid.
void renderGlyph(FT_Face face, int code, std::vector<float> &cover)
{
    std::fill(cover.begin(), cover.end(), 0.0f);
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP))
        return;

    FT_GlyphSlot slot = face->glyph;
    // Centre the glyph's own advance in the slot, to the 64th of a pixel.
    long shift = (slotWidth * subpixel - slot->advance.x) / 2;
    FT_Outline_Translate(&slot->outline, shift, 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT))
        return;

    const FT_Bitmap &bitmap = slot->bitmap;
    for (unsigned row = 0; row < bitmap.rows; row++)
        for (unsigned column = 0; column < bitmap.width; column++)
        {
            int x = slotLeft + slot->bitmap_left + static_cast<int>(column);
            int y = baselineRow - slot->bitmap_top + static_cast<int>(row);
            if (x < 0 || y < 0 || x >= fontCellWidth || y >= fontCellHeight)
                continue;
            float v = bitmap.buffer[row * bitmap.pitch + column] / 255.0f;
            cover[y * fontCellWidth + x] = std::pow(v, inkGamma);
        }
}

float coverAt(const std::vector<float> &cover, int x, int y)
{
    if (x < 0 || y < 0 || x >= fontCellWidth || y >= fontCellHeight)
        return 0.0f;
    return cover[y * fontCellWidth + x];
}

// The ink grown by one pixel, strongest next to the stems.
float haloAt(const std::vector<float> &cover, int x, int y)
{
    float h = 0.0f;

    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
        {
            float weight = (dx != 0 && dy != 0) ? haloDiagonal : 1.0f;
            h = std::max(h, weight * coverAt(cover, x + dx, y + dy));
        }
    return h;
}

} // namespace

bool makeFontSheet(const std::string &fontPath, Canvas &sheet)
{
    FT_Library library;
    FT_Face face;

    sheet = Canvas{0, 0, {}};
    if (FT_Init_FreeType(&library))
        return false;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, pixelSize))
    {
        FT_Done_FreeType(library);
        return false;
    }

    sheet = makeCanvas(fontCellWidth * fontCellCount, fontCellHeight, withAlpha(inkColour(), 0.0f));
    std::vector<float> cover(fontCellWidth * fontCellHeight);
    // Cell 0 is the space and stays empty.
    for (int i = 1; i < fontCellCount; i++)
    {
        renderGlyph(face, fontFirstCode + i, cover);
        for (int y = 0; y < fontCellHeight; y++)
            for (int x = 0; x < fontCellWidth; x++)
            {
                Rgba halo = withAlpha(haloColour(), haloAlpha * haloAt(cover, x, y));
                Rgba ink = withAlpha(inkColour(), coverAt(cover, x, y));
                at(sheet, fontCellWidth * i + x, y) = over(ink, halo);
            }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}
