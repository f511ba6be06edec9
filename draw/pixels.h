// Raw pixel access for surfaces of 1 to 4 bytes per pixel.
#ifndef DRAW_PIXELS_H
#define DRAW_PIXELS_H

#include <SDL.h>
#include <cstdint>

// Reads the raw value at p: 1 byte, 16 or 32 bits in host order, or 3 bytes
// least significant first; any other size reads as 0.
uint32_t readRawPixel(const uint8_t *p, int bytesPerPixel);
// Stores value at p the same way; any other size stores nothing.
void writeRawPixel(uint8_t *p, int bytesPerPixel, uint32_t value);

// True when a surface's pixel memory can be walked safely: pixels present,
// positive size, 1 to 4 bytes per pixel matching its bits, and rows at
// least as long as their pixels.
bool surfaceIsWalkable(const SDL_Surface *surface);

// Locks a surface for direct access where SDL requires it; returns false when
// the lock fails and the pixels must not be touched.
bool lockPixels(SDL_Surface *surface);
void unlockPixels(SDL_Surface *surface);

#endif
