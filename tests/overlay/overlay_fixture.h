// Surfaces and sprite sheets made in the test for the overlay's tests. Every
// sheet pixel says where it came from, so a wrong source rectangle shows up
// as a wrong colour at a known place on the screen.
#ifndef TESTS_OVERLAY_OVERLAY_FIXTURE_H
#define TESTS_OVERLAY_OVERLAY_FIXTURE_H

#include <SDL.h>
#include <cstdint>

#include "draw/blit.h"
#include "draw/images.h"
#include "overlay/overlay_state.h"
#include "records/shared_records.h"
#include "shell/game_main.h"
#include "shell/input_state.h"
#include "support/test_support.h"

// Markers in the blue channel tell the sheets apart on the screen.
constexpr uint8_t buttonMarker = 255;
constexpr uint8_t fontMarker = 128;
constexpr uint8_t barMarker = 64;
constexpr uint8_t pointerMarker = 100; // in red, plus the cell number
constexpr int barHeight = 131;         // rows of the test's bar image

inline void fillRgb(SDL_Surface *s, const SDL_Rect &area, uint8_t r, uint8_t g, uint8_t b)
{
    SDL_Rect dest = area;
    fillRect(s, &dest, SDL_MapRGB(s->format, r, g, b));
}

inline void fillAll(SDL_Surface *s, uint8_t r, uint8_t g, uint8_t b)
{
    fillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
}

inline void putRgb(SDL_Surface *s, int x, int y, uint8_t r, uint8_t g, uint8_t b)
{
    SDL_Rect one = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
    fillRgb(s, one, r, g, b);
}

inline uint32_t rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return (r << 16) | (g << 8) | b;
}

// A sheet as loadAlphaImage makes them: 32 bits with alpha on top. The test's
// pixels are all opaque, so they land on the screen as they are.
inline SDL_Surface *makeSheet(int width, int height)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xff0000, 0x00ff00, 0x0000ff, 0xff000000);
}

// Button sheet: 9 x 2 cells of 21 x 21; each pixel is (sheet x, sheet y, marker).
inline SDL_Surface *makeButtonSheet()
{
    SDL_Surface *s = makeSheet(189, 42);
    for (int y = 0; y < 42; y++)
        for (int x = 0; x < 189; x++)
            putRgb(s, x, y, static_cast<uint8_t>(x), static_cast<uint8_t>(y), buttonMarker);
    return s;
}

// Font sheet: 95 cells of 15 x 21; each pixel is (cell, x in cell, marker + y in cell).
inline SDL_Surface *makeFontSheet()
{
    SDL_Surface *s = makeSheet(95 * 15, 21);
    for (int cell = 0; cell < 95; cell++)
        for (int y = 0; y < 21; y++)
            for (int x = 0; x < 15; x++)
                putRgb(s, cell * 15 + x, y, static_cast<uint8_t>(cell), static_cast<uint8_t>(x),
                       static_cast<uint8_t>(fontMarker + y));
    return s;
}

inline bool isFontPixel(uint32_t c)
{
    return (c & 0xff) >= fontMarker && (c & 0xff) < fontMarker + 21;
}

// Pointer sheet: 16 cells of 96 x 96; each pixel is (marker + cell, x in cell, y in cell).
inline SDL_Surface *makePointerSheet()
{
    SDL_Surface *s = makeSheet(16 * 96, 96);
    for (int cell = 0; cell < 16; cell++)
        for (int y = 0; y < 96; y++)
            for (int x = 0; x < 96; x++)
                putRgb(s, cell * 96 + x, y, static_cast<uint8_t>(pointerMarker + cell),
                       static_cast<uint8_t>(x), static_cast<uint8_t>(y));
    return s;
}

// Bar image: 640 x barHeight; each pixel is (0, row, marker).
inline SDL_Surface *makeBarImage()
{
    SDL_Surface *s = makeSurface(frameWidth, barHeight, 32);
    for (int y = 0; y < barHeight; y++)
    {
        SDL_Rect row = {0, static_cast<Sint16>(y), frameWidth, 1};
        fillRgb(s, row, 0, static_cast<uint8_t>(y), barMarker);
    }
    return s;
}

// A 32-bit dummy window as `screen`, with snapshot and backdrop in its format
// as start-up makes them, and the test's sheets as the overlay kit.
class OverlayKit
{
public:
    OverlayKit() : video(32)
    {
        // Each test has a process of its own; this keeps a run of several in one
        // process honest too.
        overlayState = OverlayState{false, 0};
        inputState = InputState{};
        quitRequested = false;
        screen = video.surface;
        loadOverlayAssets(); // snapshot and backdrop; the kit is the test's own
        for (SDL_Surface *kit : {overlayAssets.buttonSheet, overlayAssets.fontSheet, overlayAssets.pointerSheet,
                                 overlayAssets.barImage})
            SDL_FreeSurface(kit);
        overlayAssets.buttonSheet = makeButtonSheet();
        overlayAssets.fontSheet = makeFontSheet();
        overlayAssets.pointerSheet = makePointerSheet();
        overlayAssets.barImage = makeBarImage();
        fillOverlayCells();
    }
    ~OverlayKit()
    {
        SDL_Surface **owned[] = {&overlayAssets.snapshot, &overlayAssets.backdrop,
                                 &overlayAssets.buttonSheet, &overlayAssets.fontSheet,
                                 &overlayAssets.pointerSheet, &overlayAssets.barImage};
        for (SDL_Surface **s : owned)
        {
            SDL_FreeSurface(*s);
            *s = nullptr;
        }
        screen = nullptr;
    }

private:
    DummyVideo video;
};

#endif
