// Arbitrary bytes as a level image: decoded from memory the way IMG_Load
// decodes the level file, then checked, walked and merged by the loader.
#include <SDL.h>
#include <SDL_image.h>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "draw/pixels.h"
#include "level_check.h"
#include "world/level_map.h"

namespace
{

// The walk costs time in proportion to the image's area, which the game
// accepts (a 40-byte header can claim 552 x 65376 pixels). Beyond this many
// the search would only slow down, so such images stop after decoding; the
// surfaces that validation must refuse are never skipped.
constexpr long long maxWalkedPixels = 1 << 21;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    SDL_RWops *source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!source)
        return 0;

    SDL_Surface *image = IMG_Load_RW(source, 1);
    if (surfaceIsWalkable(image) && static_cast<long long>(image->w) * image->h > maxWalkedPixels)
    {
        SDL_FreeSurface(image);
        return 0;
    }
    bool built = buildLevelFromSurface(image);
    checkLevelAgainstSurface(image, built);
    if (image)
        SDL_FreeSurface(image);
    return 0;
}
