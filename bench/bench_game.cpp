// Headless start-up for the benchmarks, and the worst-case level image.
#include "bench_game.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "draw/images.h"
#include "overlay/overlay_state.h"
#include "shell/game_main.h"
#include "shell/input_state.h"
#include "world/level_map.h"

namespace
{

constexpr int screenDepth = 32;   // bits per pixel
constexpr int settlePasses = 600;  // ten seconds of play

std::string makeWorstCaseFolder()
{
    char pattern[] = "/tmp/zorvo-bench-XXXXXX";
    const char *dir = mkdtemp(pattern);

    if (!dir)
        return "";
    std::string root = dir;
    std::string game = root + "/Media/Game";
    std::error_code error;
    if (!std::filesystem::create_directories(game, error))
        return "";

    // One byte per pixel; palette index 1 is solid wherever x + y is even, so
    // no two solid pixels touch on a side and each is a rectangle of its own.
    SDL_Surface *image = SDL_CreateRGBSurface(SDL_SWSURFACE, worldWidth, worldHeight, 8, 0, 0, 0, 0);
    SDL_Color colours[2] = {{255, 255, 255, 0}, {0, 0, 0, 0}};
    SDL_SetColors(image, colours, 0, 2);
    for (int y = 0; y < worldHeight; y++)
    {
        Uint8 *row = static_cast<Uint8 *>(image->pixels) + y * image->pitch;
        for (int x = 0; x < worldWidth; x++)
            row[x] = (x + y) % 2 == 0 ? 1 : 0;
    }
    int saved = SDL_SaveBMP(image, (game + "/level1.bmp").c_str());
    SDL_FreeSurface(image);
    return saved == 0 ? root : "";
}

void removeWorstCaseFolder()
{
    const std::string &root = worstCaseFolder();

    if (!root.empty())
    {
        std::error_code error;
        if (std::filesystem::remove_all(root, error) == static_cast<std::uintmax_t>(-1) || error)
            fprintf(stderr, "bench: could not remove %s: %s\n", root.c_str(), error.message().c_str());
    }
}

} // namespace

bool startHeadlessGame()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(ZORVO_SOURCE_DIR) != 0)
        return false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_ShowCursor(SDL_DISABLE);
    screen = SDL_SetVideoMode(frameWidth, frameHeight, screenDepth, SDL_DOUBLEBUF);
    if (!screen || screen->format->BitsPerPixel != screenDepth)
        return false;
    loadOverlayAssets();
    // The pointer in the middle of the window, over no button.
    SDL_WarpMouse(frameWidth / 2, frameHeight / 2);
    if (!overlayAssets.fontSheet || !overlayAssets.buttonSheet || !overlayAssets.barImage ||
        !overlayAssets.pointerSheet || !overlayAssets.snapshot || !overlayAssets.backdrop)
        return false;
    // Made before the exit handler is registered, so it outlives the handler.
    if (worstCaseFolder().empty())
        return false;
    atexit(removeWorstCaseFolder);
    return true;
}

PlayerBody settleOnLevel(int level)
{
    // Google Benchmark calls a benchmark several times to size its runs;
    // each level is settled once and its body put back after that.
    static PlayerBody settled[lastLevel + 1];
    static bool known[lastLevel + 1];
    bool shipped = level >= firstLevel && level <= lastLevel;

    overlayState = OverlayState{false, 0};
    inputState = InputState{};
    levelGeometry.level = level;
    loadLevel();
    if (shipped && known[level])
    {
        playerBody = settled[level];
        return playerBody;
    }

    // Where startGame puts the player, then where a level is entered from
    // either side: a start inside a wall can push the player off the level.
    const float spots[][2] = {{bodyStartX, bodyStartY}, {enterFromLeft, bodyStartY}, {enterFromRight, bodyStartY}};
    for (const auto &spot : spots)
    {
        playerBody = PlayerBody{};
        playerBody.x = spot[0];
        playerBody.y = spot[1];
        levelGeometry.level = level;
        loadLevel();
        for (int i = 0; i < settlePasses && levelGeometry.level == level; i++)
        {
            frameClock.fps = gameFps;
            runPass();
        }
        if (levelGeometry.level == level)
            break;
    }
    if (shipped)
    {
        settled[level] = playerBody;
        known[level] = true;
    }
    return playerBody;
}

const std::string &worstCaseFolder()
{
    static const std::string root = makeWorstCaseFolder();
    return root;
}

void loadWorstCaseLevel()
{
    if (chdir(worstCaseFolder().c_str()) != 0)
        return;
    levelGeometry.level = worstCaseLevel;
    loadLevel();
    if (chdir(ZORVO_SOURCE_DIR) != 0)
        abort();
}

void queueEscapeDown()
{
    SDL_Event event{};

    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = static_cast<SDLKey>(keyEscape);
    SDL_PushEvent(&event);
}

SDL_Surface *makeDepthSurface(int bitsPerPixel)
{
    SDL_Surface *s = nullptr;

    switch (bitsPerPixel)
    {
    case 8:
    {
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, frameWidth, frameHeight, 8, 0, 0, 0, 0);
        SDL_Color colours[256];
        for (int i = 0; i < 256; i++)
        {
            colours[i].r = static_cast<Uint8>(((i >> 5) & 7) * 255 / 7);
            colours[i].g = static_cast<Uint8>(((i >> 2) & 7) * 255 / 7);
            colours[i].b = static_cast<Uint8>((i & 3) * 255 / 3);
            colours[i].unused = 0;
        }
        SDL_SetColors(s, colours, 0, 256);
        break;
    }
    case 16:
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, frameWidth, frameHeight, 16, 0xF800, 0x07E0, 0x001F, 0);
        break;
    case 24:
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, frameWidth, frameHeight, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        break;
    case 32:
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, frameWidth, frameHeight, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        break;
    default:
        break;
    }
    return s;
}

double threadSeconds()
{
    timespec t;

    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
