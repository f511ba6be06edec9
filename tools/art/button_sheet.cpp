// A rounded slate-rimmed button, drawn whole and then cut into the pieces the
// game stitches back together. Everything between the two 21-pixel ends is
// the same from column to column, which is what lets the pieces repeat.
#include "button_sheet.h"

#include <cmath>

#include "palette.h"

namespace
{

constexpr float bodyLeft = 3.0f;     // pixels from the frame's left edge
constexpr float bodyTop = 6.0f;      // pixels; the buttons stand 50 apart, so
constexpr float bodyBottom = 50.0f;  // a 44-row body leaves a 6-row gap
constexpr float cornerRadius = 12.0f;
constexpr float rimWidth = 1.5f;
constexpr float sheenInset = 1.6f;   // pixels inside the rim
constexpr float sheenAlpha = 0.7f;
constexpr float shadowSigma = 1.6f;  // pixels
constexpr float shadowAlpha = 0.28f;
constexpr int shadowDrop = 2;        // pixels down
constexpr float markInset = 11.0f;   // pixels from the body's side to the mark's centre
constexpr float markRadius = 5.5f;   // pixels, a small square on its corner
constexpr float markRimWidth = 1.3f; // pixels
constexpr float faintMark = 0.35f;   // alpha of the resting mark's outline
constexpr float quarterTurn = 1.5707963f; // radians

// Source column and row, in the frame, of each sheet column's piece.
struct PieceOrigin
{
    int x, y;
};
constexpr int frameRight = buttonCell + buttonInsideWidth;   // 321
constexpr int frameBottom = buttonCell + buttonInsideHeight; // 36
constexpr PieceOrigin pieceOrigins[buttonColumns] = {
    {0, 0},                    // top-left corner
    {0, frameBottom},          // bottom-left corner
    {frameRight, 0},           // top-right corner
    {frameRight, frameBottom}, // bottom-right corner
    {buttonCell, frameBottom}, // bottom edge
    {frameRight, buttonCell},  // right edge, top 15 rows used
    {buttonCell, 0},           // top edge
    {0, buttonCell},           // left edge, top 15 rows used
    {buttonCell, buttonCell},  // inside fill, top 15 rows used
};

// One blit of the game's frame assembly: a piece's source size and where it lands.
struct Blit
{
    int column, width, height, x, y, repeats;
};
constexpr int edgeRepeats = 14; // 14 x 21 = 294 inside columns
constexpr int edgeRest = 6;     // the last 6 inside columns
constexpr int restX = buttonCell + edgeRepeats * buttonCell; // 315
constexpr Blit frameBlits[] = {
    {0, 21, 21, 0, 0, 1},
    {1, 21, 21, 0, frameBottom, 1},
    {2, 21, 21, frameRight, 0, 1},
    {3, 21, 21, frameRight, frameBottom, 1},
    {4, 21, 21, buttonCell, frameBottom, edgeRepeats},
    {4, edgeRest, 21, restX, frameBottom, 1},
    {5, 21, 15, frameRight, buttonCell, 1},
    {6, 21, 21, buttonCell, 0, edgeRepeats},
    {6, edgeRest, 21, restX, 0, 1},
    {7, 21, 15, 0, buttonCell, 1},
    {8, 21, 15, buttonCell, buttonCell, edgeRepeats},
    {8, edgeRest, 15, restX, buttonCell, 1},
};

// The player's own square, standing on a corner, as a marker at each end.
void drawMark(Canvas &frame, float centreX, int row)
{
    Point centre{centreX, (bodyTop + bodyBottom) * 0.5f};
    Shape mark = regularPolygon(centre, markRadius, 4, -quarterTurn);

    if (row == 0)
    {
        strokeShape(frame, mark, withAlpha(slateLine(), faintMark), markRimWidth);
        return;
    }
    fillShape(frame, mark, playerGrey());
    strokeShape(frame, mark, inkColour(), markRimWidth);
}

bool sameFrame(const Canvas &a, const Canvas &b)
{
    for (size_t i = 0; i < a.pixels.size(); i++)
    {
        const Rgba &p = a.pixels[i], &q = b.pixels[i];
        if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
            return false;
    }
    return true;
}

} // namespace

Canvas makeButtonFrame(int row)
{
    Rgba top = row ? tealLight() : paperLight();
    Rgba bottom = row ? tealShade() : paperShade();
    Rgba rim = row ? tealLine() : slateLine();
    float bodyRight = buttonFrameWidth - bodyLeft;
    Shape body = roundedBox(bodyLeft, bodyTop, bodyRight, bodyBottom, cornerRadius);
    Canvas frame = makeCanvas(buttonFrameWidth, buttonFrameHeight, withAlpha(rim, 0.0f));

    std::vector<float> shadow = shapeMask(frame.width, frame.height, body);
    blurMask(shadow, frame.width, frame.height, shadowSigma);
    fillMask(frame, shadow, withAlpha(shadowColour(), shadowAlpha), 0, shadowDrop);

    // The fill darkens gently downward, row by row.
    for (int y = 0; y < frame.height; y++)
    {
        float t = (y + 0.5f - bodyTop) / (bodyBottom - bodyTop);
        Rgba colour = mix(top, bottom, std::fmin(1.0f, std::fmax(0.0f, t)));
        for (int x = 0; x < frame.width; x++)
        {
            float cover = coverage(body, x, y);
            if (cover > 0.0f)
                at(frame, x, y) = over(withAlpha(colour, cover), at(frame, x, y));
        }
    }
    Shape sheen = roundedBox(bodyLeft + sheenInset, bodyTop + sheenInset, bodyRight - sheenInset,
                             bodyBottom - sheenInset, cornerRadius - sheenInset);
    strokeShape(frame, sheen, withAlpha(haloColour(), sheenAlpha), 1.0f);
    strokeShape(frame, body, rim, rimWidth + (row ? 0.5f : 0.0f));

    drawMark(frame, bodyLeft + markInset, row);
    drawMark(frame, bodyRight - markInset, row);
    return frame;
}

Canvas assembleButtonFrame(const Canvas &sheet, int row)
{
    Canvas frame = makeCanvas(buttonFrameWidth, buttonFrameHeight, Rgba{0, 0, 0, 0});

    for (const Blit &b : frameBlits)
    {
        // The pieces never overlap, so copying them is what any blit gives.
        for (int i = 0; i < b.repeats; i++)
            for (int y = 0; y < b.height; y++)
                for (int x = 0; x < b.width; x++)
                    at(frame, b.x + i * buttonCell + x, b.y + y) =
                        at(sheet, b.column * buttonCell + x, row * buttonCell + y);
    }
    return frame;
}

bool makeButtonSheet(Canvas &sheet)
{
    sheet = makeCanvas(buttonColumns * buttonCell, buttonRows * buttonCell, Rgba{0, 0, 0, 0});
    bool exact = true;

    for (int row = 0; row < buttonRows; row++)
    {
        Canvas frame = makeButtonFrame(row);
        for (int column = 0; column < buttonColumns; column++)
        {
            const PieceOrigin &o = pieceOrigins[column];
            for (int y = 0; y < buttonCell; y++)
                for (int x = 0; x < buttonCell; x++)
                    at(sheet, column * buttonCell + x, row * buttonCell + y) = at(frame, o.x + x, o.y + y);
        }
        exact = exact && sameFrame(assembleButtonFrame(sheet, row), frame);
    }
    return exact;
}
