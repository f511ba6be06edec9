// The browser target's services to the drawing, world and overlay code
// (draw/platform_services.h). Emscripten's SDL 1.2 keeps every surface in a
// canvas of its own, draws with the canvas and reads a canvas back, at tens
// of milliseconds, whenever the program touches pixels. Here the pixels of
// every surface live in the program's memory instead: this unit supplies
// SDL_UpperBlit, SDL_FillRect, SDL_SetAlpha and SDL_DisplayFormatAlpha over
// that memory (draw/memory_blit.h), and the platform unit puts the finished
// frame on the page's canvas.
#include "shell/services_web.h"

#include <SDL.h>
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "draw/bmp_file.h"
#include "draw/memory_blit.h"
#include "draw/pixels.h"
#include "draw/platform_services.h"

namespace
{

constexpr Uint32 alphaMask = 0xFF000000;
constexpr int bitsPerPixel = 32;
constexpr int bytesPerPixel = 4;

// Surfaces missing here (the frame, decoded images) are copied as they are.
std::unordered_map<const SDL_Surface *, Blend> blends;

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

int lowestBit(Uint32 mask)
{
    int shift = 0;

    while (mask && !(mask & 1))
    {
        mask >>= 1;
        shift++;
    }
    return shift;
}

int bitCount(Uint32 mask)
{
    int bits = 0;

    for (; mask; mask >>= 1)
        bits += mask & 1;
    return bits;
}

// The browser's SDL sets only the masks of its formats; the code that reads
// and writes pixels by shifts needs the shifts and losses as well.
void completeFormat(SDL_PixelFormat *f)
{
    f->Rshift = static_cast<Uint8>(lowestBit(f->Rmask));
    f->Gshift = static_cast<Uint8>(lowestBit(f->Gmask));
    f->Bshift = static_cast<Uint8>(lowestBit(f->Bmask));
    f->Ashift = static_cast<Uint8>(lowestBit(f->Amask));
    f->Rloss = static_cast<Uint8>(8 - bitCount(f->Rmask));
    f->Gloss = static_cast<Uint8>(8 - bitCount(f->Gmask));
    f->Bloss = static_cast<Uint8>(8 - bitCount(f->Bmask));
    f->Aloss = static_cast<Uint8>(8 - bitCount(f->Amask));
}

PixelRows rowsOf(SDL_Surface *s)
{
    return {static_cast<uint8_t *>(s->pixels), s->w, s->h, s->pitch};
}

Area areaOf(const SDL_Rect &r)
{
    return {r.x, r.y, r.w, r.h};
}

uint8_t channel(uint32_t pixel, Uint32 mask, Uint8 shift, Uint8 loss)
{
    return static_cast<uint8_t>((pixel & mask) >> shift << loss);
}

// A 32-bit surface in the browser's channel order with pixels of its own,
// holding source's pixels.
SDL_Surface *copyInMemory(SDL_Surface *source, bool pixelAlpha)
{
    if (!surfaceIsWalkable(source) || source->format->BytesPerPixel != bytesPerPixel)
        return nullptr;

    SDL_Surface *copy = SDL_CreateRGBSurface(0, source->w, source->h, bitsPerPixel, 0, 0, 0, 0);
    if (!copy || !copy->pixels)
        return nullptr;
    keepInMemory(copy);
    for (int y = 0; y < source->h; y++)
    {
        memcpy(static_cast<uint8_t *>(copy->pixels) + y * copy->pitch,
               static_cast<const uint8_t *>(source->pixels) + y * source->pitch,
               static_cast<size_t>(source->w) * bytesPerPixel);
    }
    blends[copy].pixelAlpha = pixelAlpha;
    return copy;
}

} // namespace

void keepInMemory(SDL_Surface *surface)
{
    completeFormat(surface->format);
    // The browser's SDL clips every surface to the canvas's size.
    surface->clip_rect = SDL_Rect{0, 0, surface->w, surface->h};
    blends[surface] = Blend{false, false, SDL_ALPHA_OPAQUE, {}};
}

bool lockPixels(SDL_Surface *surface)
{
    // Every surface's pixels are in memory already; the browser's SDL would
    // overwrite them from its canvas.
    return surface != nullptr;
}

void unlockPixels(SDL_Surface *surface)
{
    (void)surface;
}

SDL_Surface *displayFormat(SDL_Surface *surface)
{
    SDL_Surface *copy = copyInMemory(surface, false);

    // The display format has no alpha: every pixel is opaque.
    if (copy)
    {
        for (int y = 0; y < copy->h; y++)
        {
            Uint32 *row = reinterpret_cast<Uint32 *>(static_cast<uint8_t *>(copy->pixels) + y * copy->pitch);
            for (int x = 0; x < copy->w; x++)
                row[x] |= alphaMask;
        }
    }
    return copy;
}

void setKeyColour(SDL_Surface *surface, Uint32 key)
{
    const SDL_PixelFormat *f = surface->format;

    blends[surface].runs = keyRuns(rowsOf(surface), f->Rmask | f->Gmask | f->Bmask, key);
}

bool pointerInFrame()
{
    // The browser's SDL reports mouse focus only while the pointer is locked.
    return pointerIsIn() != 0;
}

bool loadRawImage(const char *path, RawImage *image, const char **why)
{
    // The browser decodes images to colours, losing a palette's indices; the
    // file's own bytes keep them.
    FILE *file = fopen(path, "rb");
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t got;

    *why = nullptr;
    if (!file)
    {
        *why = strerror(errno);
        return false;
    }
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    fclose(file);

    StoredPixels *stored = new (std::nothrow) StoredPixels;
    if (!stored)
        return false;
    *why = decodeStoredPixels(bytes.data(), bytes.size(), stored);
    if (*why)
    {
        delete stored;
        return false;
    }
    *image = {stored->pixels.data(), stored->w, stored->h, stored->w * stored->bytesPerPixel,
              stored->bytesPerPixel, stored};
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

    const SDL_PixelFormat *f = surface->format;
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(surface->w) * surface->h * 3);
    for (int y = 0; y < surface->h; y++)
    {
        const uint8_t *row = static_cast<const uint8_t *>(surface->pixels) + y * surface->pitch;

        for (int x = 0; x < surface->w; x++)
        {
            // By the format's masks in place of SDL_GetRGB, which would be a
            // call into JavaScript for every pixel.
            uint32_t p = readRawPixel(row + x * f->BytesPerPixel, f->BytesPerPixel);
            rgb.insert(rgb.end(), {channel(p, f->Rmask, f->Rshift, f->Rloss),
                                   channel(p, f->Gmask, f->Gshift, f->Gloss),
                                   channel(p, f->Bmask, f->Bshift, f->Bloss)});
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

// The browser's SDL, drawing into memory instead of canvases.
extern "C" {

SDL_Surface *SDL_DisplayFormatAlpha(SDL_Surface *surface)
{
    return copyInMemory(surface, true);
}

int SDL_SetAlpha(SDL_Surface *surface, Uint32 flag, Uint8 alpha)
{
    if (!surface)
        return -1;
    Blend &blend = blends[surface];
    blend.surfaceAlpha = (flag & SDL_SRCALPHA) != 0;
    blend.alpha = alpha;
    return 0;
}

int SDL_UpperBlit(SDL_Surface *src, const SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect)
{
    if (!src || !dst || !src->pixels || !dst->pixels)
        return -1;

    static const Blend plain = {false, false, SDL_ALPHA_OPAQUE, {}};
    Area to = dstrect ? areaOf(*dstrect) : Area{0, 0, 0, 0};
    Area part = srcrect ? areaOf(*srcrect) : Area{};
    Area from = clipBlit(src->w, src->h, srcrect ? &part : nullptr, to, areaOf(dst->clip_rect));
    auto found = blends.find(src);

    if (from.w > 0)
        blitPixels(rowsOf(src), found != blends.end() ? found->second : plain, from, rowsOf(dst), to);
    if (dstrect)
        *dstrect = SDL_Rect{to.x, to.y, to.w, to.h};
    return 0;
}

int SDL_FillRect(SDL_Surface *dst, const SDL_Rect *rect, Uint32 color)
{
    if (!dst || !dst->pixels)
        return -1;
    Area area = rect ? areaOf(*rect) : Area{};
    fillPixels(rowsOf(dst), rect ? &area : nullptr, areaOf(dst->clip_rect), color);
    return 0;
}

} // extern "C"
