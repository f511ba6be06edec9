// The floor's loop on the desktop: the game's 16 ms sleep a pass.
#include "bench/floor_loop.h"

#include <SDL.h>

namespace
{

constexpr Uint32 passMs = 16; // milliseconds slept each pass

} // namespace

void runFloorLoop()
{
    // SIGTERM reaches SDL as a window close.
    for (bool quit = false; !quit; SDL_Delay(passMs))
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || event.type == SDL_QUIT;
    }
}
