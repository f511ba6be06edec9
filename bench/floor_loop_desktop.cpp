// The floor's loop on the desktop: the game's 16 ms sleep a pass.
#include "bench/floor_loop.h"

#include <SDL.h>

#include "shell/game_main.h"

void runFloorLoop()
{
    // SIGTERM reaches SDL as a window close.
    for (bool quit = false; !quit; SDL_Delay(slotMs))
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || event.type == SDL_QUIT;
    }
}
