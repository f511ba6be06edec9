// The game with two leaks planted as it starts: plain memory, and an SDL
// surface that the game makes and loses. Linked beside the game's own main,
// so the rest is the game as built; the sanitized run must report both
// however much the suppressions let pass inside the system's libraries.
#include <SDL.h>
#include <cstddef>
#include <cstring>

namespace
{

constexpr std::size_t plantedBytes = 4321; // a size that nothing else allocates
constexpr int plantedSide = 37;            // pixels, the lost surface's width and height

// Runs before main, in a frame of its own, so that no trace of either pointer
// survives in the frames that stay live while the game runs.
__attribute__((constructor, noinline)) void plantLeaks()
{
    char *volatile lost = new char[plantedBytes];
    memset(lost, 1, plantedBytes);
    lost = nullptr;
    SDL_Surface *volatile surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, plantedSide, plantedSide, 32, 0xff0000, 0xff00, 0xff, 0);
    SDL_FillRect(surface, nullptr, 0);
    surface = nullptr;
}

} // namespace
