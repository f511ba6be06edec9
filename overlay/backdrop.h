// The overlay's backdrop: the frozen frame blurred and brightened.
#ifndef OVERLAY_BACKDROP_H
#define OVERLAY_BACKDROP_H

#include <SDL.h>
#include <cstdint>

#include "records/shared_records.h"

// The work images are the frame's size.
constexpr int workWidth = frameWidth;   // pixels
constexpr int workHeight = frameHeight; // pixels

// An RGB image laid out [x][y][channel]: one column of pixels is contiguous.
using RgbWork = uint8_t[workWidth][workHeight][3];

// Reads screen, blurs and brightens it in the work images, writes backdrop.
void buildBackdrop();

// Reads the top-left 640 x 480 pixels of s into a, each channel as classic
// SDL_GetRGB gives it (readRgb); buildBackdrop's first step.
void readSurfaceRgb(SDL_Surface *s, RgbWork &a);
// Writes every colour of a into the top-left 640 x 480 pixels of s, mapped as
// SDL_MapRGB maps it (mapRgb); buildBackdrop's last step.
void writeSurfaceRgb(const RgbWork &a, SDL_Surface *s);

// The arithmetic of buildBackdrop on work images: a holds the frame on entry
// and the finished backdrop colours on return; b is scratch.
void blurAndBrighten(RgbWork &a, RgbWork &b);

#endif
