// Draws the shipped kit through the game's own code into one PNG: a scene
// with text, the overlay over that scene's backdrop with the pointer on a
// highlighted button, and the overlay over a dark grey level's backdrop.
// Usage: zorvo_art_preview SOURCE_DIR OUT.png
#include <SDL.h>
#include <cstdio>
#include <unistd.h>

#include "canvas.h"
#include "draw/images.h"
#include "overlay/backdrop.h"
#include "overlay/overlay_screen.h"
#include "overlay/overlay_state.h"
#include "png_file.h"
#include "shell/game_main.h"
#include "shell/input_state.h"
#include "world/level_map.h"
#include "world/motion.h"
#include "world/scene.h"

namespace
{

constexpr int panels = 3;
constexpr int previewLevel = 4;   // a level with four lines of story
constexpr int pointerX = 331;     // pixels, over the "Exit" button
constexpr int pointerY = 171;     // pixels
constexpr Uint8 darkLevelGrey = 96;

void addWall(float x, float y, float w, float h)
{
    levelGeometry.rects[levelGeometry.count++] = new LevelRect{x, y, w, h};
}

void copyPanel(Canvas &out, int panel)
{
    for (int y = 0; y < frameHeight; y++)
        for (int x = 0; x < frameWidth; x++)
        {
            Uint8 r, g, b;
            Uint32 *row = reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(screen->pixels) + y * screen->pitch);
            SDL_GetRGB(row[x], screen->format, &r, &g, &b);
            at(out, x, panel * frameHeight + y) = rgb(r, g, b);
        }
}

void drawOverlay()
{
    blitSurface(screen, nullptr, overlayAssets.snapshot, nullptr, plainCopy);
    buildBackdrop();
    blitSurface(overlayAssets.backdrop, nullptr, screen, nullptr, plainCopy);
    overlayState.open = true;
    overlayState.progress = 100;
    inputState.mouseX = pointerX;
    inputState.mouseY = pointerY;
    drawOverlayMenu();
    // Wednesday the 24th of September 2025, 10:07:35 PM: a long date line.
    frameLocalTime = tm{};
    frameLocalTime.tm_year = 125;
    frameLocalTime.tm_mon = 8;
    frameLocalTime.tm_mday = 24;
    frameLocalTime.tm_wday = 3;
    frameLocalTime.tm_hour = 22;
    frameLocalTime.tm_min = 7;
    frameLocalTime.tm_sec = 35;
    drawOverlayBars();
    // The dummy driver has no mouse focus, so the pointer is blitted here.
    SDL_Rect dest = {static_cast<Sint16>(pointerX - 48), static_cast<Sint16>(pointerY - 48), 0, 0};
    blitSurface(overlayAssets.pointerSheet, &overlayAssets.pointerCells[3], screen, &dest, byPixelAlpha);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || chdir(argv[1]) != 0)
    {
        fprintf(stderr, "usage: zorvo_art_preview SOURCE_DIR OUT.png\n");
        return 2;
    }
    SDL_putenv(const_cast<char *>("SDL_VIDEODRIVER=dummy"));
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    screen = SDL_SetVideoMode(frameWidth, frameHeight, 32, SDL_SWSURFACE);
    if (!screen)
        return 1;
    loadOverlayAssets();
    Canvas out = makeCanvas(frameWidth, frameHeight * panels, Rgba{0, 0, 0, 1});

    levelGeometry.level = previewLevel;
    addWall(0, 225, 320, 15);
    addWall(200, 195, 40, 30);
    addWall(280, 150, 40, 75);
    playerBody = PlayerBody{120, 210, 0, 0, 0.35f, 4};
    drawScene();
    copyPanel(out, 0);
    drawOverlay();
    copyPanel(out, 1);

    fillRect(screen, nullptr, SDL_MapRGB(screen->format, darkLevelGrey, darkLevelGrey, darkLevelGrey));
    levelGeometry.count = 0;
    addWall(0, 150, 320, 90);
    addWall(100, 0, 20, 120);
    for (int i = 0; i < levelGeometry.count; i++)
    {
        const LevelRect &r = *levelGeometry.rects[i];
        SDL_Rect fill = {static_cast<Sint16>(2 * r.x), static_cast<Sint16>(2 * r.y),
                         static_cast<Uint16>(2 * r.w), static_cast<Uint16>(2 * r.h)};
        fillRect(screen, &fill, 0);
    }
    drawOverlay();
    copyPanel(out, 2);
    return writePng(argv[2], out, false) ? 0 : 1;
}
