// Overlay widgets: the assembled button frame, the button's hover, click and
// label, and the pointer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "draw/font.h"
#include "overlay/widgets.h"
#include "overlay_fixture.h"
#include "shell/input_state.h"

namespace
{

struct Piece
{
    int srcX, srcY, w, h; // srcY within the row
    int dx, dy;           // destination relative to the anchor
};

// The frame's pieces, one per blit, as the frame's layout lists them.
std::vector<Piece> framePieces()
{
    std::vector<Piece> pieces = {
        {0, 0, 21, 21, -21, -21}, {21, 0, 21, 21, -21, 15},
        {42, 0, 21, 21, 300, -21}, {63, 0, 21, 21, 300, 15},
    };
    for (int i = 0; i < 14; i++)
        pieces.push_back({84, 0, 21, 21, 21 * i, 15});
    pieces.push_back({84, 0, 6, 21, 294, 15});
    pieces.push_back({105, 0, 21, 15, 300, 0});
    for (int i = 0; i < 14; i++)
        pieces.push_back({126, 0, 21, 21, 21 * i, -21});
    pieces.push_back({126, 0, 6, 21, 294, -21});
    pieces.push_back({147, 0, 21, 15, -21, 0});
    for (int i = 0; i < 14; i++)
        pieces.push_back({168, 0, 21, 15, 21 * i, 0});
    pieces.push_back({168, 0, 6, 15, 294, 0});
    return pieces;
}

void setMouse(int x, int y, PressState left)
{
    inputState.mouseX = x;
    inputState.mouseY = y;
    inputState.mouseButtons[1] = left;
}

// The pointer cell and the spot in it that lands on (x, y), or -1 for none.
int pointerCellAt(int x, int y, int *cellX, int *cellY)
{
    uint32_t c = rgbAt(screen, x, y);
    int cell = static_cast<int>(c >> 16) - pointerMarker;
    if (cell < 0 || cell >= 16)
        return -1;
    *cellX = (c >> 8) & 0xff;
    *cellY = c & 0xff;
    return cell;
}

} // namespace

TEST(Widgets, ButtonFrameIsAssembledFromItsRow)
{
    OverlayKit kit;
    const int ax = 170;
    const int ay = 193;
    std::vector<Piece> pieces = framePieces();
    ASSERT_EQ(pieces.size(), 51u);

    for (uint8_t row : {0, 1})
    {
        fillAll(screen, 0, 0, 0);
        drawButtonFrame(ax, ay, row);

        int wrong = 0;
        int covered = 0;
        for (int y = ay - 22; y <= ay + 36; y++)
        {
            for (int x = ax - 22; x <= ax + 321; x++)
            {
                uint32_t expected = 0;
                int hits = 0;
                for (const Piece &p : pieces)
                {
                    int u = x - (ax + p.dx);
                    int v = y - (ay + p.dy);
                    if (u < 0 || v < 0 || u >= p.w || v >= p.h)
                        continue;
                    expected = rgb(p.srcX + u, 21 * row + p.srcY + v, buttonMarker);
                    hits++;
                }
                covered += hits == 1;
                EXPECT_LE(hits, 1) << "pieces overlap at " << x << ", " << y;
                if (rgbAt(screen, x, y) != expected && wrong++ < 5)
                    ADD_FAILURE() << "row " << int(row) << " at " << x << ", " << y << ": got "
                                  << std::hex << rgbAt(screen, x, y) << " want " << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(covered, 342 * 57);
    }
}

TEST(Widgets, HoverZoneIsStrictOnAllFourSides)
{
    OverlayKit kit;
    const int y = 240;
    const struct
    {
        int mouseX, mouseY;
        bool over;
    } cases[] = {
        {156, y, false}, {157, y, true}, {482, y, true}, {483, y, false},
        {320, y - 21, false}, {320, y - 20, true}, {320, y + 20, true}, {320, y + 21, false},
        {157, y - 20, true}, {482, y + 20, true}, {156, y - 21, false},
    };

    for (const auto &c : cases)
    {
        fillAll(screen, 0, 0, 0);
        setMouse(c.mouseX, c.mouseY, JustPressed);
        EXPECT_EQ(menuButton(y, "Exit"), c.over) << c.mouseX << ", " << c.mouseY;
        // The frame's top-left corner is cell (0, row): green holds the sheet row.
        uint32_t corner = rgbAt(screen, 149, y - 28);
        EXPECT_EQ(corner, rgb(0, c.over ? 21 : 0, buttonMarker)) << c.mouseX << ", " << c.mouseY;
    }
}

TEST(Widgets, AHeldButtonClicksOnce)
{
    OverlayKit kit;
    const int y = 300;

    // Through the real input path: one press, held three frames, released, pressed again.
    SDL_WarpMouse(320, static_cast<Uint16>(y));
    auto pass = [&](int buttonEvent) {
        if (buttonEvent)
        {
            SDL_Event e;
            memset(&e, 0, sizeof e);
            e.type = static_cast<Uint8>(buttonEvent);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 320;
            e.button.y = static_cast<Uint16>(y);
            SDL_PushEvent(&e);
        }
        updateInput();
        // The presses come through SDL's queue; the position is the one a
        // window with the mouse over it reads, as sdl12-compat's dummy window
        // never has the mouse over it and reads as off the frame.
        inputState.mouseX = 320;
        inputState.mouseY = y;
        return menuButton(y, "Resume game");
    };

    EXPECT_TRUE(pass(SDL_MOUSEBUTTONDOWN));
    EXPECT_FALSE(pass(0));
    EXPECT_FALSE(pass(0));
    EXPECT_FALSE(pass(SDL_MOUSEBUTTONUP));
    EXPECT_FALSE(pass(0));
    EXPECT_TRUE(pass(SDL_MOUSEBUTTONDOWN));

    // Pressed outside and then moved over it: no click.
    setMouse(100, y, JustPressed);
    EXPECT_FALSE(menuButton(y, "Resume game"));
    setMouse(320, y, Held);
    EXPECT_FALSE(menuButton(y, "Resume game"));
}

TEST(Widgets, LabelIsCentredOnThreeTwentyWithTopsTenAbove)
{
    OverlayKit kit;
    const int y = 200;
    const struct
    {
        const char *label;
        int left;
    } cases[] = {{"Resume game", 260}, {"Exit", 298}, {"Save BMP screenshot", 216}, {"", -1}};

    for (const auto &c : cases)
    {
        fillAll(screen, 0, 0, 0);
        setMouse(0, 0, Released);
        menuButton(y, c.label);

        int fontPixels = 0;
        for (int py = y - 30; py <= y + 30; py++)
            for (int px = 140; px <= 500; px++)
                fontPixels += isFontPixel(rgbAt(screen, px, py));
        int length = static_cast<int>(strlen(c.label));
        if (length == 0)
        {
            EXPECT_EQ(fontPixels, 0);
            continue;
        }
        // Each glyph is 15 x 21, the next one 11 further right and drawn over it.
        EXPECT_EQ(fontPixels, (11 * (length - 1) + 15) * 21) << c.label;
        for (int i = 0; i < length; i++)
        {
            int x = c.left + 11 * i;
            EXPECT_EQ(rgbAt(screen, x, y - 10),
                      rgb(glyphIndex(static_cast<unsigned char>(c.label[i])), 0, fontMarker))
                << c.label << " glyph " << i;
        }
        EXPECT_FALSE(isFontPixel(rgbAt(screen, c.left - 1, y - 10))) << c.label;
        EXPECT_FALSE(isFontPixel(rgbAt(screen, c.left, y - 11))) << c.label;
        EXPECT_TRUE(isFontPixel(rgbAt(screen, c.left, y + 10))) << c.label;
        EXPECT_FALSE(isFontPixel(rgbAt(screen, c.left, y + 11))) << c.label;
    }
}

// The pointer is drawn only while the mouse is over the window. Classic
// SDL's dummy window counts as under the mouse from the start; sdl12-compat's
// never is. Each library can show one side of the rule.
TEST(Widgets, PointerStartsOnTheSecondFrameCentredAndClipped)
{
    OverlayKit kit;
    if (!(SDL_GetAppState() & SDL_APPMOUSEFOCUS))
        GTEST_SKIP() << "the mouse is never over sdl12-compat's dummy window; "
                        "PointerStaysHiddenWhileTheMouseIsElsewhere runs there";
    const struct
    {
        int mouseX, mouseY;
        int checkX, checkY; // a screen pixel to look at
        int cellX, cellY;   // where in cell 3 it must come from; -1 for nothing drawn
    } frames[] = {
        {300, 200, 300, 200, -1, -1}, // the first call draws nothing
        {300, 200, 300, 200, 48, 48},
        {300, 200, 252, 152, 0, 0},
        {300, 200, 347, 247, 95, 95},
        {300, 200, 251, 152, -1, -1},
        {0, 0, 0, 0, 48, 48},
        {0, 0, 47, 47, 95, 95},
        {639, 479, 591, 431, 0, 0},
        {639, 479, 639, 479, 48, 48},
    };

    for (const auto &f : frames)
    {
        fillAll(screen, 0, 0, 0);
        setMouse(f.mouseX, f.mouseY, Released);
        drawPointer();

        int cellX = -1;
        int cellY = -1;
        int cell = pointerCellAt(f.checkX, f.checkY, &cellX, &cellY);
        if (f.cellX < 0)
        {
            EXPECT_EQ(cell, -1) << "mouse " << f.mouseX << ", " << f.mouseY;
            continue;
        }
        EXPECT_EQ(cell, 3);
        EXPECT_EQ(cellX, f.cellX) << "mouse " << f.mouseX << ", " << f.mouseY;
        EXPECT_EQ(cellY, f.cellY) << "mouse " << f.mouseX << ", " << f.mouseY;
    }
}

TEST(Widgets, PointerStaysHiddenWhileTheMouseIsElsewhere)
{
    OverlayKit kit;
    if (SDL_GetAppState() & SDL_APPMOUSEFOCUS)
        GTEST_SKIP() << "classic SDL's dummy window always has the mouse over it; "
                        "PointerStartsOnTheSecondFrameCentredAndClipped runs there";
    const int places[][2] = {{300, 200}, {300, 200}, {0, 0}, {639, 479}};

    for (const auto &place : places)
    {
        fillAll(screen, 0, 0, 0);
        setMouse(place[0], place[1], Released);
        drawPointer();

        int drawn = 0;
        for (int y = 0; y < screen->h; y++)
            for (int x = 0; x < screen->w; x++)
                drawn += rgbAt(screen, x, y) != 0;
        EXPECT_EQ(drawn, 0) << "mouse " << place[0] << ", " << place[1];
    }
}

TEST(Widgets, APointerOutsideTheFrameIsNotDrawnAndOverNoButton)
{
    OverlayKit kit;

    setMouse(pointerOutside, pointerOutside, JustPressed);
    fillAll(screen, 0, 0, 0);
    for (int pass = 0; pass < 2; pass++)
        drawPointer();
    int drawn = 0;
    for (int y = 0; y < screen->h; y++)
    {
        for (int x = 0; x < screen->w; x++)
        {
            int cellX;
            int cellY;
            if (pointerCellAt(x, y, &cellX, &cellY) >= 0)
                drawn++;
        }
    }
    EXPECT_EQ(drawn, 0);

    // Clicked, yet no button hovers: each is drawn in its plain row.
    for (int y : {115, 165, 215})
    {
        EXPECT_FALSE(menuButton(y, "Exit")) << y;
        EXPECT_EQ(rgbAt(screen, 149, y - 28), rgb(0, 0, buttonMarker)) << y;
    }
}
