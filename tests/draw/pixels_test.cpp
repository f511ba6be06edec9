// Raw pixel access and the sanity check every pixel walk relies on.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdint>
#include <vector>

#include "draw/pixels.h"

// Raw reads and writes run on plain byte arrays at one size after another, including sizes outside
// 1 to 4, which must read as 0 and write nothing. surfaceIsWalkable is then put to hand-filled
// surface records, whose width, height, pitch, bits and bytes can contradict each other. Last come
// surfaces from SDL itself, which must pass.
TEST(Pixels, RawValuesAreReadLeastSignificantByteFirst)
{
    // 0x84 sets the top bit of the 4-byte value. The 0xee after it is in no expected value, so a
    // read of one byte too many shows.
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x84, 0xee};
    const struct
    {
        int bytesPerPixel;
        uint32_t value;
    } cases[] = {{1, 0x01}, {2, 0x0201}, {3, 0x030201}, {4, 0x84030201u}, {0, 0}, {5, 0}, {-1, 0}};

    for (const auto &c : cases)
        EXPECT_EQ(readRawPixel(bytes, c.bytesPerPixel), c.value) << c.bytesPerPixel << " bytes";
}

TEST(Pixels, WritesTouchOnlyTheirOwnBytes)
{
    for (int size = 0; size <= 5; size++)
    {
        // The write starts at byte 1, which leaves a 0xaa guard before it and, even at size 5, two
        // behind it.
        std::vector<uint8_t> memory(8, 0xaa);
        uint32_t value = 0x84030201u;

        writeRawPixel(memory.data() + 1, size, value);
        int written = size >= 1 && size <= 4 ? size : 0;
        for (int i = 0; i < 8; i++)
        {
            // Byte i holds bits 8 * (i - 1) and up: at size 2, byte 1 is 0x01, byte 2 is 0x02 and
            // the rest stay 0xaa.
            uint8_t expected = i >= 1 && i <= written ? static_cast<uint8_t>(value >> (8 * (i - 1))) : 0xaa;
            EXPECT_EQ(memory[i], expected) << size << " bytes, byte " << i;
        }
        // With nothing written the mask would need a shift by 32, which is undefined for a 32-bit
        // value. Size 3 shifts by 8 and keeps 0x030201.
        if (written)
        {
            EXPECT_EQ(readRawPixel(memory.data() + 1, size), value & (0xffffffffu >> (32 - 8 * written)));
        }
    }
}

namespace
{

// A surface record filled in by hand, so that every field can be made odd.
struct HandSurface
{
    SDL_PixelFormat format = {};
    SDL_Surface surface = {};
    uint8_t memory[64] = {};

    // format and pixels point into this same object, so a copy would still refer to the original's
    // members.
    HandSurface(int w, int h, int pitch, int bits, int bytes)
    {
        format.BitsPerPixel = static_cast<Uint8>(bits);
        format.BytesPerPixel = static_cast<Uint8>(bytes);
        surface.format = &format;
        surface.w = w;
        surface.h = h;
        surface.pitch = static_cast<Uint16>(pitch);
        surface.pixels = memory;
    }
};

} // namespace

TEST(Pixels, OnlySoundSurfacesAreWalkable)
{
    // A row needs w * bytes of pitch: 5 pixels of 3 bytes pass with 15 and fail with 14. The bytes
    // must also be the bits rounded up, so 15 bits go with 2 bytes.
    const struct
    {
        const char *name;
        int w, h, pitch, bits, bytes;
        bool walkable;
    } cases[] = {
        {"8 bits", 3, 2, 4, 8, 1, true},
        {"15 bits", 3, 2, 6, 15, 2, true},
        {"16 bits", 3, 2, 8, 16, 2, true},
        {"24 bits", 3, 2, 9, 24, 3, true},
        {"32 bits", 3, 2, 12, 32, 4, true},
        {"4 bits held in bytes", 3, 2, 3, 4, 1, true},
        {"pitch exactly the row", 5, 1, 15, 24, 3, true},
        {"pitch one short", 5, 1, 14, 24, 3, false},
        {"pitch 0", 3, 2, 0, 8, 1, false},
        {"zero width", 0, 2, 4, 8, 1, false},
        {"zero height", 3, 0, 4, 8, 1, false},
        {"negative width", -3, 2, 4, 8, 1, false},
        {"zero bytes per pixel", 3, 2, 4, 8, 0, false},
        {"five bytes per pixel", 3, 2, 16, 40, 5, false},
        // What a crafted header has been seen to produce: 512 bits cut to 0.
        {"64 bytes per pixel, pitch 0", 1024, 1, 0, 0, 64, false},
        {"64 bytes per pixel", 1, 1, 64, 0, 64, false},
        {"zero bits", 3, 2, 4, 0, 1, false},
        {"32 bits in 2 bytes", 3, 2, 12, 32, 2, false},
        {"8 bits in 4 bytes", 3, 2, 12, 8, 4, false},
        {"16 bits in 3 bytes", 3, 2, 12, 16, 3, false},
    };

    for (const auto &c : cases)
    {
        HandSurface s(c.w, c.h, c.pitch, c.bits, c.bytes);
        EXPECT_EQ(surfaceIsWalkable(&s.surface), c.walkable) << c.name;
    }

    // The table accepts these same numbers as "8 bits", so only the null pointer can cause the
    // refusal.
    HandSurface noPixels(3, 2, 4, 8, 1);
    noPixels.surface.pixels = nullptr;
    EXPECT_FALSE(surfaceIsWalkable(&noPixels.surface));
    HandSurface noFormat(3, 2, 4, 8, 1);
    noFormat.surface.format = nullptr;
    EXPECT_FALSE(surfaceIsWalkable(&noFormat.surface));
    EXPECT_FALSE(surfaceIsWalkable(nullptr));
}

TEST(Pixels, SurfacesMadeBySdlAreWalkable)
{
    for (int bits : {8, 16, 24, 32})
    {
        SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 3, bits, 0, 0, 0, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(surfaceIsWalkable(s)) << bits << " bits";
        SDL_FreeSurface(s);
    }
}
