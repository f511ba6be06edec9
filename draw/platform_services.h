// The few services that the drawing, world and overlay code needs from the
// target it runs on. Each target's services unit in shell/ implements them
// (services_desktop.cpp, services_web.cpp; CMake picks one), so the game code
// calls them without knowing which target it is built for.
#ifndef DRAW_PLATFORM_SERVICES_H
#define DRAW_PLATFORM_SERVICES_H

#include <SDL.h>
#include <cstdint>
#include <cstdio>

// A copy of surface in the frame's own format, without alpha; null on failure.
SDL_Surface *displayFormat(SDL_Surface *surface);
// Leaves out every pixel of surface whose colour is key (mapped in surface's
// format) when surface is blitted.
void setKeyColour(SDL_Surface *surface, Uint32 key);
// True while the pointer is over the frame, where the game draws its own.
bool pointerInFrame();

// An image's pixels as the file stores them: palette indices, not colours.
struct RawImage
{
    const uint8_t *pixels; // h rows of pitch bytes
    int w;
    int h;
    int pitch;         // bytes per row
    int bytesPerPixel; // 1 to 4
    void *owner;       // what freeRawImage releases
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
