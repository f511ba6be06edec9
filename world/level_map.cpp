// Level map loading: image pixels to solid rectangles.
#include "world/level_map.h"

#include <cstdio>
#include <new>

#include "draw/pixels.h"
#include "draw/platform_services.h"

// Turns the nonzero pixels of a level image into heap-allocated rectangles held in levelGeometry.
// loadLevel reads the image named by levelGeometry.level, so the level must be set first, while
// buildLevelFromSurface takes an SDL surface; both pass a RawImage to buildLevelFromPixels. That
// marks a temporary grid of one byte per pixel, which mergeSolidCells uses up as it appends
// rectangles. The old walls go before anything can fail, so a failed load leaves none.
LevelGeometry levelGeometry;

namespace
{

const char *const levelPathStart = "Media/Game/level";
const char *const levelPathEnd = ".bmp";

// Marks every pixel whose raw value is not 0; for palettised images that is
// the palette index, whatever colour index 0 has.
void markSolidPixels(const RawImage &image, uint8_t *grid)
{
    int bytes = image.bytesPerPixel;

    for (int row = 0; row < image.h; row++)
    {
        // Image rows are pitch bytes apart, which may include padding; grid rows are packed at w
        // cells.
        const uint8_t *line = image.pixels + static_cast<size_t>(row) * image.pitch;
        uint8_t *cells = grid + static_cast<size_t>(row) * image.w;

        for (int column = 0; column < image.w; column++)
        {
            if (readRawPixel(line + column * bytes, bytes) != 0)
                cells[column] = 1;
        }
    }
}

bool rowRunIsSolid(const uint8_t *cells, int run)
{
    for (int k = 0; k < run; k++)
    {
        if (!cells[k])
            return false;
    }
    return true;
}

} // namespace

void clearLevel()
{
    for (int i = 0; i < levelGeometry.count; i++)
    {
        delete levelGeometry.rects[i];
        // With the slots nulled and count at 0, a repeated clear does nothing, as when
        // buildLevelFromSurface and then buildLevelFromPixels both clear.
        levelGeometry.rects[i] = nullptr;
    }
    levelGeometry.count = 0;
}

void mergeSolidCells(uint8_t *grid, int width, int height)
{
    for (int i = 0; i < height; i++)
    {
        uint8_t *row = grid + static_cast<size_t>(i) * width;

        for (int j = 0; j < width; j++)
        {
            // Once the list is full, the solid cells still left get no rectangle.
            if (!row[j] || levelGeometry.count >= levelRectLimit)
                continue;

            int run = 0;
            while (j + run < width && row[j + run])
            {
                row[j + run] = 0;
                run++;
            }

            // The extension looks at the run's own columns only; the extra
            // unit of width that every rectangle gets is never tested.
            int h = 1;
            // With columns 3-4 solid in row 5 and 3-5 in row 6, the run of 2 grows to x 3, y 5, w
            // 3, h 2; column 5 of row 6 stays for a later rectangle.
            for (int below = i + 1; below < height; below++)
            {
                uint8_t *cells = grid + static_cast<size_t>(below) * width + j;

                if (!rowRunIsSolid(cells, run))
                    break;
                // Cleared only after the whole run has passed, so a partly solid row stays intact
                // for its own turn.
                for (int k = 0; k < run; k++)
                    cells[k] = 0;
                h++;
            }

            LevelRect *rect = new LevelRect;
            rect->x = static_cast<float>(j);
            rect->y = static_cast<float>(i);
            rect->w = static_cast<float>(run + 1);
            rect->h = static_cast<float>(h);
            levelGeometry.rects[levelGeometry.count++] = rect;
        }
    }
}

bool buildLevelFromPixels(const RawImage &image)
{
    clearLevel();

    size_t cells = static_cast<size_t>(image.w) * static_cast<size_t>(image.h);
    // The trailing () zeroes the grid, which markSolidPixels needs because it writes only the
    // solid cells.
    uint8_t *grid = new (std::nothrow) uint8_t[cells]();

    if (!grid)
        return false;
    markSolidPixels(image, grid);
    mergeSolidCells(grid, image.w, image.h);
    delete[] grid;
    return true;
}

bool buildLevelFromSurface(SDL_Surface *image)
{
    clearLevel();
    if (!surfaceIsWalkable(image) || !lockPixels(image))
        return false;

    RawImage raw = {static_cast<const uint8_t *>(image->pixels), image->w, image->h,
                     image->pitch, image->format->BytesPerPixel, image, layoutOf(image->format)};
    // raw borrows the surface's pixels, so the lock must last until the build returns.
    bool built = buildLevelFromPixels(raw);
    unlockPixels(image);
    return built;
}

void loadLevel()
{
    char path[256];
    RawImage image;
    const char *why = nullptr;

    // A failed read never reaches buildLevelFromPixels, so the previous level's walls must go
    // here.
    clearLevel();
    snprintf(path, sizeof path, "%s%i%s", levelPathStart, levelGeometry.level, levelPathEnd);

    bool built = loadRawImage(path, &image, &why);
    if (built)
    {
        built = buildLevelFromPixels(image);
        freeRawImage(&image);
    }
    if (!built)
    {
        // The level plays on without walls; say which file let it down.
        fprintf(stderr, "zorvo: level image %s is missing or unreadable%s%s\n",
                path, why ? ": " : "", why ? why : "");
    }
}
