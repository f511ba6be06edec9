// What must hold after a surface went through buildLevelFromSurface, checked
// against the surface's pixels read independently of the loader.
#ifndef TESTS_FUZZ_LEVEL_CHECK_H
#define TESTS_FUZZ_LEVEL_CHECK_H

#include <SDL.h>

// Aborts unless levelGeometry holds rectangles that lie inside the image, keep
// scan order, never share a pixel, cover only solid pixels and, below the
// rectangle limit, cover every solid one. built is what the loader returned.
void checkLevelAgainstSurface(const SDL_Surface *image, bool built);

#endif
