// Scene drawing: every frame repaints the whole world; nothing is cached.
#include "world/scene.h"

#include <SDL.h>
#include <iterator>

#include "draw/blit.h"
#include "draw/font.h"
#include "draw/pixels.h"
#include "draw/polygon.h"
#include "records/shared_records.h"
#include "world/controls_hint.h"
#include "world/credits.h"
#include "world/ending.h"
#include "world/level_map.h"
#include "world/motion.h"
#include "world/narrative.h"

namespace
{

constexpr double pixelsPerUnit = 2;
constexpr int storyX = 40;        // pixels
constexpr int storyY = 50;        // pixels, first line's top
constexpr int storyLineStep = 30; // pixels
constexpr int hintY = 110;        // pixels: the first screen's third line
constexpr float outerRadius = 30; // pixels
constexpr float innerRadius = 24; // pixels
// Walls are filled with the raw pixel 0, not a mapped colour: black in the
// game's formats, and the same value the level images use for empty. A frame
// whose format keeps an alpha channel (the browser's canvas) reads its top
// byte as opacity, so there the alpha mask is added to keep the wall solid.
constexpr Uint32 wallPixel = 0;
constexpr Uint8 paperWhite = 255;
// The card: a frame, and its lines centred across it at these offsets from
// its top; the first line, the game's name, twice the size of the rest.
constexpr int cardFrame = 2;              // pixels
constexpr int cardPadding = 8;            // pixels, inside the frame, either side
constexpr int cardTitleScale = 2;
constexpr int cardLineTops[] = {4, 44, 68}; // pixels below cardTop
constexpr int textCentred = 2;            // drawText alignment
constexpr int textFromX = 1;

// Characters a line of the card holds inside its frame: the last glyph's
// cell reaches past its advance.
constexpr int cardColumns =
    (cardWidth - 2 * cardFrame - 2 * cardPadding - (fontCellWidth - glyphAdvance)) / glyphAdvance;
static_assert(sizeof gameAddress - 1 <= cardColumns && sizeof gameName - 1 <= cardColumns / cardTitleScale,
              "the card's name or address is too long for it");
static_assert(std::size(cardLineTops) == cardLineCount, "a card line without its place");

// The closing's lines, each at its own ink: white paper until it arrives.
void drawClosing(const ClosingLook &look)
{
    for (int k = 0; k < closingMaxLines && closingLines[k]; k++)
        drawFadedText(closingX, closingY + closingLineStep * k, closingLines[k], textFromX, 1, look.lineInk[k]);
}

// The card on its white ground, its frame and lines darkening together from
// the paper's white as it fades in.
void drawCard(int32_t ink)
{
    if (ink <= 0)
        return;
    Uint8 grey = static_cast<Uint8>(paperWhite - paperWhite * ink / fullInk);
    Uint32 frame = SDL_MapRGB(screen->format, grey, grey, grey);
    SDL_Rect ground = sdlRect(cardLeft, cardTop, cardWidth, cardHeight);
    SDL_Rect edges[] = {
        sdlRect(cardLeft, cardTop, cardWidth, cardFrame),
        sdlRect(cardLeft, cardTop + cardHeight - cardFrame, cardWidth, cardFrame),
        sdlRect(cardLeft, cardTop, cardFrame, cardHeight),
        sdlRect(cardLeft + cardWidth - cardFrame, cardTop, cardFrame, cardHeight),
    };

    fillRect(screen, &ground, SDL_MapRGB(screen->format, paperWhite, paperWhite, paperWhite));
    for (SDL_Rect &edge : edges)
        fillRect(screen, &edge, frame);
    int centre = cardLeft + cardWidth / 2;
    for (int k = 0; k < cardLineCount; k++)
    {
        drawFadedText(centre, cardTop + cardLineTops[k], cardLines[k], textCentred, k == 0 ? cardTitleScale : 1,
                      ink);
    }
}

} // namespace

int worldToScreen(float v)
{
    return static_cast<int>(v * pixelsPerUnit);
}

SceneLook sceneLook()
{
    SceneLook look{};
    int cx = worldToScreen(playerBody.x);
    int cy = worldToScreen(playerBody.y);
    float angle = -playerBody.angle;

    look.level = levelGeometry.level;
    look.hintShown = controlsHintShown();
    look.closing = closingLook();
    polygonPoints(cx, cy, outerRadius, angle, playerBody.sides, look.outer);
    polygonPoints(cx, cy, innerRadius, angle, playerBody.sides, look.inner);
    return look;
}

void drawScene()
{
    SDL_Rect background = sdlRect(0, 0, frameWidth, frameHeight);

    fillRect(screen, &background, SDL_MapRGB(screen->format, paperWhite, paperWhite, paperWhite));

    const char *const *lines = narrativeLines(levelGeometry.level);
    for (int k = 0; lines[k]; k++)
        drawText(storyX, storyY + storyLineStep * k, lines[k], 1);
    if (controlsHintShown())
        drawText(storyX, hintY, controlsHintText, 1);
    ClosingLook closing = closingLook();
    drawClosing(closing);
    drawCard(closing.cardInk);

    int cx = worldToScreen(playerBody.x);
    int cy = worldToScreen(playerBody.y);
    float angle = -playerBody.angle;

    drawPolygon(cx, cy, outerRadius, angle, SDL_MapRGB(screen->format, 0, 0, 0));
    drawPolygon(cx, cy, innerRadius, angle, SDL_MapRGB(screen->format, bodyGrey, bodyGrey, bodyGrey));

    for (int i = 0; i < levelGeometry.count; i++)
    {
        const LevelRect &r = *levelGeometry.rects[i];
        SDL_Rect wall = sdlRect(worldToScreen(r.x), worldToScreen(r.y),
                                   worldToScreen(r.w), worldToScreen(r.h));

        fillRect(screen, &wall, wallPixel | screen->format->Amask);
    }
}
