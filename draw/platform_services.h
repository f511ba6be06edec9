// Every service that the drawing, world and overlay code takes from the target
// it runs on: pixel memory, SDL's colour key for SDL's own blits, the pointer,
// image files and saved files. Each target's unit beside this header defines
// them (platform_services_desktop.cpp, platform_services_web.cpp; CMake picks
// one), so the game code calls them without knowing which target it is built
// for. They sit here, below the world and the overlay, because the drawing
// code calls them too. The game's pixels themselves are never the target's:
// draw/blit.h draws them all.
#ifndef DRAW_PLATFORM_SERVICES_H
#define DRAW_PLATFORM_SERVICES_H

#include <SDL.h>
#include <cstdint>
#include <cstdio>

#include "draw/pixels.h"

// A surface of width x height pixels laid out as layout says (its palette
// copied), with its pixels in the program's memory and clipped to its own
// size; null on failure.
SDL_Surface *newSurface(int width, int height, int bitsPerPixel, const PixelLayout &layout);

// Locks a surface for direct access where the target's SDL requires it;
// returns false when the lock fails and the pixels must not be touched.
bool lockPixels(SDL_Surface *surface);
void unlockPixels(SDL_Surface *surface);

// Tells the target's SDL that key (mapped in surface's format) is surface's
// transparent colour, for SDL's own blits of it (tests and tools); the game's
// blits are given the key at each call (draw/blit.h).
void keepColourKeyForSdl(SDL_Surface *surface, Uint32 key);

// True while the pointer is over the frame, where the game draws its own.
bool pointerInFrame();

// An image's pixels as the file stores them: palette indices, not colours,
// and how those values are colours.
struct RawImage
{
    const uint8_t *pixels; // h rows of pitch bytes
    int w;
    int h;
    int pitch;          // bytes per row
    int bytesPerPixel;  // 1 to 4
    void *owner;        // what freeRawImage releases
    PixelLayout layout; // the channels' masks, or the palette (null when unknown)
};

// Decodes the image file at path. On failure returns false and sets *why to
// the decoder's reason, or to null when the file decoded into pixels that
// cannot be walked safely.
bool loadRawImage(const char *path, RawImage *image, const char **why);
void freeRawImage(RawImage *image);

// Writes surface to file as a BMP picture; the file stays open. False when
// any part of it could not be written.
bool writeBmpFile(SDL_Surface *surface, FILE *file);
// Hands a file that has just been written to the player: it is already in
// the working folder on the desktop, and a download in the browser.
void offerSavedFile(const char *name);

#endif
