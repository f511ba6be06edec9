// Process entry: SDL_Quit runs at exit, everything else is gameMain's.
#include <SDL.h>
#include <cstdlib>

#include "shell/game_main.h"

int main(int argc, char **argv)
{
    atexit(SDL_Quit);
    return gameMain(argc, argv);
}
