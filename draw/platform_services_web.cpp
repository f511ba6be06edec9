// The browser target's services to the drawing, world and overlay code
// (draw/platform_services.h). Emscripten's SDL 1.2 gives every surface a
// canvas of its own besides memory; the game never lets it draw or read
// those canvases, so the pixels in memory are the surface. Images come from
// BMP files read here: the level maps as shipped, and the overlay kit as made
// from its PNG files at build time (web/kit_images.py), because the
// browser's own PNG decoding rounds the edges of the kit's alpha otherwise
// than the desktop's.
#include "draw/platform_services.h"

#include <SDL.h>
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "draw/bmp_file.h"
#include "draw/pixels.h"

namespace
{

constexpr int bitsPerPixel = 32; // the only depth this SDL's surfaces have
constexpr const char *pngEnding = ".png";
constexpr const char *bmpEnding = ".bmp";

EM_JS(int, pointerIsIn, (), { return Module['pointerIn'] ? 1 : 0; });

EM_JS(void, downloadFile, (const char *name), {
    var path = UTF8ToString(name);
    var url = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'image/bmp'}));
    var link = document.createElement('a');
    link.href = url;
    link.download = path;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
});

// The file the page carries for an image: a PNG of the overlay kit as the
// BMP made from it at build time, anything else as it is.
std::string pageFileFor(const char *path)
{
    std::string file = path;
    size_t ending = file.size() >= strlen(pngEnding) ? file.size() - strlen(pngEnding) : std::string::npos;

    if (ending != std::string::npos && file.compare(ending, std::string::npos, pngEnding) == 0)
        file.replace(ending, std::string::npos, bmpEnding);
    return file;
}

} // namespace

SDL_Surface *newSurface(int width, int height, int bits, const PixelLayout &layout)
{
    if (bits != bitsPerPixel)
        return nullptr;

    // A mask of 0 is taken as the default by this SDL: alpha is always on top.
    SDL_Surface *surface = SDL_CreateRGBSurface(0, width, height, bitsPerPixel, layout.mask[redChannel],
                                                layout.mask[greenChannel], layout.mask[blueChannel],
                                                layout.mask[alphaChannel]);
    if (!surface || !surface->pixels)
        return nullptr;
    // This SDL clips every surface to the page canvas's size.
    surface->clip_rect = SDL_Rect{0, 0, width, height};
    return surface;
}

bool lockPixels(SDL_Surface *surface)
{
    // Every surface's pixels are in memory already; this SDL's lock would
    // overwrite them from its canvas.
    return surface != nullptr;
}

void unlockPixels(SDL_Surface *surface)
{
    (void)surface;
}

void keepColourKeyForSdl(SDL_Surface *surface, Uint32 key)
{
    // This SDL keeps no colour keys, and never blits the game's surfaces.
    (void)surface;
    (void)key;
}

bool pointerInFrame()
{
    // The browser's SDL reports mouse focus only while the pointer is locked.
    return pointerIsIn() != 0;
}

bool loadRawImage(const char *path, RawImage *image, const char **why)
{
    // Read from the file's own bytes: the browser decodes images to colours,
    // losing a palette's indices.
    std::string file = pageFileFor(path);
    FILE *stream = fopen(file.c_str(), "rb");
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t got;

    *why = nullptr;
    if (!stream)
    {
        *why = strerror(errno);
        return false;
    }
    while ((got = fread(chunk, 1, sizeof chunk, stream)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    fclose(stream);

    StoredPixels *stored = new (std::nothrow) StoredPixels;
    if (!stored)
        return false;
    *why = decodeStoredPixels(bytes.data(), bytes.size(), stored);
    if (*why)
    {
        delete stored;
        return false;
    }
    // A palette's colours are not kept: the level maps are read by index,
    // and the kit's images are 32-bit.
    *image = {stored->pixels.data(), stored->w, stored->h, stored->w * stored->bytesPerPixel,
              stored->bytesPerPixel, stored,
              layoutOfMasks(stored->bytesPerPixel, stored->masks[0], stored->masks[1], stored->masks[2],
                            stored->masks[3])};
    return true;
}

void freeRawImage(RawImage *image)
{
    delete static_cast<StoredPixels *>(image->owner);
}

bool writeBmpFile(SDL_Surface *surface, FILE *file)
{
    // The browser's SDL writes no BMP files; this writes what SDL 1.2 would.
    if (!surfaceIsWalkable(surface))
        return false;

    const PixelLayout layout = layoutOf(surface->format);
    const int bytes = layout.bytesPerPixel;
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(surface->w) * surface->h * 3);
    for (int y = 0; y < surface->h; y++)
    {
        const uint8_t *row = static_cast<const uint8_t *>(surface->pixels) + y * surface->pitch;

        for (int x = 0; x < surface->w; x++)
        {
            uint32_t p = readRawPixel(row + x * bytes, bytes);
            rgb.insert(rgb.end(), {static_cast<uint8_t>(channelOf(layout, p, redChannel)),
                                   static_cast<uint8_t>(channelOf(layout, p, greenChannel)),
                                   static_cast<uint8_t>(channelOf(layout, p, blueChannel))});
        }
    }

    std::vector<uint8_t> bmp = encodeBmp24(surface->w, surface->h, rgb.data());
    return fwrite(bmp.data(), 1, bmp.size(), file) == bmp.size();
}

void offerSavedFile(const char *name)
{
    // Kept in the page's memory as well, so the numbers go on within a visit.
    downloadFile(name);
}
