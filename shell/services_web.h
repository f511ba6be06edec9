// What the browser target's platform unit takes from its services unit.
#ifndef SHELL_SERVICES_WEB_H
#define SHELL_SERVICES_WEB_H

#include <SDL.h>

// Takes a surface made by the browser's SDL (the frame) into the program's
// memory: its pixels are drawn there by this target's blits from now on.
void keepInMemory(SDL_Surface *surface);

#endif
