// Surfaces made straight from the fuzz input, shaped as no decoder would make
// them: any bits and bytes per pixel, size, pitch and palette. Their pixel
// memory is exactly what the surface claims, so a walk past it is caught.
#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "draw/pixels.h"
#include "level_check.h"
#include "world/level_map.h"

namespace
{

// Bigger claims are skipped: they only slow the search down, and this is
// room enough for more spots than the rectangle limit.
constexpr size_t maxPixelBytes = 1 << 17; // bytes

class Input
{
public:
    Input(const uint8_t *data, size_t size) : data(data), size(size) {}

    // The next n bytes, little-endian; missing bytes read as 0.
    uint32_t take(int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; i++)
            v |= static_cast<uint32_t>(pos < size ? data[pos++] : 0) << (8 * i);
        return v;
    }
    size_t left() const { return size - pos; }
    const uint8_t *rest() const { return data + pos; }

private:
    const uint8_t *data;
    size_t size;
    size_t pos = 0;
};

// The depths a decoder or SDL_CreateRGBSurface can hand over.
bool madeLikeSdl(const SDL_Surface &s)
{
    int bits = s.format->BitsPerPixel;
    int bytes = s.format->BytesPerPixel;
    return s.pixels && s.w > 0 && s.h > 0 && bits >= 1 && bits <= 32 &&
           bytes == (bits + 7) / 8 && s.pitch >= static_cast<long>(s.w) * bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    uint32_t choices = in.take(1);

    SDL_PixelFormat format;
    memset(&format, 0, sizeof format);
    format.BitsPerPixel = static_cast<Uint8>(in.take(1));
    format.BytesPerPixel = static_cast<Uint8>(in.take(1));
    format.Rmask = in.take(4);
    format.Gmask = in.take(4);
    format.Bmask = in.take(4);

    SDL_Surface surface;
    memset(&surface, 0, sizeof surface);
    // The flags stay 0: a hand-made surface must not send SDL into its own
    // RLE or hardware code, which would read fields only SDL sets up.
    surface.format = (choices & 1) ? nullptr : &format;
    surface.w = static_cast<int32_t>(in.take(4));
    surface.h = static_cast<int32_t>(in.take(4));
    surface.pitch = static_cast<Uint16>(in.take(2));
    surface.refcount = 1;

    std::vector<SDL_Color> colours;
    SDL_Palette palette;
    if (choices & 2)
    {
        int count = static_cast<int>(in.take(2) % 257);
        for (int i = 0; i < count; i++)
        {
            uint32_t c = in.take(3);
            colours.push_back({static_cast<Uint8>(c), static_cast<Uint8>(c >> 8),
                               static_cast<Uint8>(c >> 16), 0});
        }
        palette.ncolors = count;
        palette.colors = colours.empty() ? nullptr : colours.data();
        format.palette = &palette;
    }

    size_t rows = surface.h > 0 ? static_cast<size_t>(surface.h) : 0;
    size_t claimed = rows * surface.pitch;
    if (claimed > maxPixelBytes)
        return 0;

    // Allocated to the exact claim, 0 bytes included, so that AddressSanitizer
    // sees the first byte read past it; filled by cycling the rest of the input.
    uint8_t *pixels = static_cast<uint8_t *>(malloc(claimed));
    if (!pixels && claimed)
        return 0;
    size_t left = in.left();
    if (left == 0 && claimed)
        memset(pixels, 0, claimed);
    for (size_t i = 0; left && i < claimed; i += left)
        memcpy(pixels + i, in.rest(), claimed - i < left ? claimed - i : left);
    surface.pixels = (choices & 4) ? nullptr : pixels;

    if (surface.format && madeLikeSdl(surface) && !surfaceIsWalkable(&surface))
    {
        fprintf(stderr, "level check: a sound %d-bit surface %d x %d, pitch %d, was refused\n",
                format.BitsPerPixel, surface.w, surface.h, surface.pitch);
        abort();
    }

    bool built = buildLevelFromSurface(&surface);
    checkLevelAgainstSurface(&surface, built);
    free(pixels);
    return 0;
}
