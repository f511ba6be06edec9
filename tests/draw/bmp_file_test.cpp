// BMP files by stored value and in SDL's written layout, held against
// SDL_image's decoder and SDL's own BMP writer.
#include "draw/bmp_file.h"

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "draw/pixels.h"
#include "records/shared_records.h"
#include "support/test_support.h"

namespace
{

// Each check reads or writes one picture two ways and requires the same result. The inputs are
// BMPs generated from a repeatable pattern, files from the source tree, and PNGs converted by a
// Python script. Decoded pictures meet as StoredPixels, whose rows are packed without padding, so
// whole vectors can be compared. decodeStoredPixels returns null on success and a text otherwise,
// and both outcomes are tested.
const std::string sourceDir = ZORVO_SOURCE_DIR;

std::vector<uint8_t> bytesOf(const std::string &text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The stored pixels of an image as SDL_image leaves them in its surface.
StoredPixels decodedBySdlImage(const std::string &path)
{
    SDL_Surface *s = IMG_Load(path.c_str());
    StoredPixels p{0, 0, 0, {}, {}};

    // A failed load leaves the width at 0, which expectSameAsSdlImage turns into a failure
    // carrying SDL_image's message.
    if (!s)
        return p;
    p.w = s->w;
    p.h = s->h;
    p.bytesPerPixel = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; y++)
    {
        const uint8_t *row = static_cast<const uint8_t *>(s->pixels) + y * s->pitch;
        // Copies only the pixels and leaves out the padding that pitch may include: a 13-pixel
        // 8-bit row aligned to 16 bytes gives 13.
        p.pixels.insert(p.pixels.end(), row, row + s->w * p.bytesPerPixel);
    }
    SDL_FreeSurface(s);
    return p;
}

void expectSameAsSdlImage(const std::string &path)
{
    std::vector<uint8_t> file = bytesOf(readFile(path));
    StoredPixels ours{0, 0, 0, {}, {}};
    const char *why = decodeStoredPixels(file.data(), file.size(), &ours);
    StoredPixels theirs = decodedBySdlImage(path);

    // A fatal assertion here leaves only this helper, so the calling test goes on to its next
    // file.
    ASSERT_EQ(why, nullptr) << path;
    ASSERT_GT(theirs.w, 0) << path << ": " << IMG_GetError();
    EXPECT_EQ(ours.w, theirs.w) << path;
    EXPECT_EQ(ours.h, theirs.h) << path;
    EXPECT_EQ(ours.bytesPerPixel, theirs.bytesPerPixel) << path;
    EXPECT_TRUE(ours.pixels == theirs.pixels) << path;
}

std::vector<uint32_t> pattern(int count, uint32_t range)
{
    std::vector<uint32_t> values;
    uint32_t v = 12345;

    for (int i = 0; i < count; i++)
    {
        // Unsigned overflow wraps by definition, so every run gets the same values. The lowest
        // bits of such a generator repeat quickly, hence the shift by 5 before the remainder.
        v = v * 1103515245u + 12345u;
        // Zeros among them: they are the empty pixels of a level.
        values.push_back(i % 5 == 0 ? 0 : (v >> 5) % range);
    }
    return values;
}

// Turns a bottom-up BMP into the same picture stored top-down.
std::string flippedTopDown(const std::string &bmp, int w, int h, int bits)
{
    std::string out = bmp;
    // The pixel offset is little-endian from byte 10; two bytes serve for offsets below 65536. The
    // casts keep a byte of 0x80 or more from turning negative.
    size_t offset = static_cast<unsigned char>(bmp[10]) | static_cast<unsigned char>(bmp[11]) << 8;
    // Rows are padded to four bytes: 13 pixels at 24 bits are 39 bytes, and (39 + 3) / 4 * 4 gives
    // 40.
    size_t stride = (static_cast<size_t>(w) * bits / 8 + 3) / 4 * 4;
    int32_t negative = -h;

    // Bytes 22 to 25 hold the height, and a negative one marks the first stored row as the top.
    memcpy(&out[22], &negative, sizeof negative);
    // Reads from bmp and writes to out, so no row is overwritten before it is read. With h = 7,
    // row 0 takes row 6 and row 3 stays.
    for (int y = 0; y < h; y++)
        out.replace(offset + y * stride, stride, bmp, offset + (h - 1 - y) * stride, stride);
    return out;
}

} // namespace

TEST(DecodeStoredPixels, AgreesWithSdlImageAtEveryDepth)
{
    TempDir dir;

    for (int bits : {8, 16, 24, 32})
    {
        // An odd width, so that rows are padded in the file.
        const int w = 13, h = 7;
        std::string path = dir.file("raw" + std::to_string(bits) + ".bmp");
        // The 32-bit values also stay below 1 << 24, so their top byte is zero.
        writeRawBmp(path, w, h, bits, pattern(w * h, bits == 8 ? 256 : bits == 16 ? 65536 : 1u << 24));
        expectSameAsSdlImage(path);

        std::string down = dir.file("down" + std::to_string(bits) + ".bmp");
        ASSERT_TRUE(writeFile(down, flippedTopDown(readFile(path), w, h, bits)));
        expectSameAsSdlImage(down);
    }
    for (const char *seed : {"depth1.bmp", "depth4.bmp", "depth8.bmp", "depth16.bmp", "depth24.bmp", "depth32.bmp"})
        expectSameAsSdlImage(sourceDir + "/tests/fuzz/corpus/image/" + seed);
    for (int level = 1; level <= 13; level++)
        expectSameAsSdlImage(sourceDir + "/Media/Game/level" + std::to_string(level) + ".bmp");
}

TEST(DecodeStoredPixels, RefusesWhatItCannotRead)
{
    TempDir dir;
    std::string good = dir.file("good.bmp");
    writeRawBmp(good, 4, 3, 8, pattern(12, 256));
    std::string bmp = readFile(good);
    std::string wide = bmp;
    // The width is little-endian in bytes 18 to 21; byte 21 is already zero for a picture 4 wide.
    wide[18] = 0;
    wide[19] = 0;
    wide[20] = 1; // 65536 pixels wide

    // Cutting at 54 keeps just the 14-byte file header and a 40-byte info header. A row of four
    // 8-bit pixels needs no padding, so dropping 4 bytes removes exactly one row.
    const struct
    {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a BMP", "PNG......................................................."},
        {"header only", bmp.substr(0, 54)},
        {"one row short", bmp.substr(0, bmp.size() - 4)},
        {"too wide", wide},
        {"run-length encoded", readFile(sourceDir + "/tests/fuzz/corpus/image/rle8.bmp")},
        {"no bits per pixel", readFile(sourceDir + "/tests/fuzz/corpus/image/depth0.bmp")},
    };
    for (const auto &c : cases)
    {
        std::vector<uint8_t> file = bytesOf(c.bytes);
        StoredPixels out{0, 0, 0, {}, {}};
        EXPECT_NE(decodeStoredPixels(file.data(), file.size(), &out), nullptr) << c.name;
    }
}

TEST(EncodeBmp24, WritesWhatSdlWritesForAFrame)
{
    DummyVideo video(32);
    TempDir dir;

    // A frame's width needs no row padding, 5 does.
    for (int w : {frameWidth, 5})
    {
        const int h = w == frameWidth ? frameHeight : 3;
        SDL_Surface *frame = makeSurface(w, h, 32);
        std::vector<uint32_t> colours = pattern(w * h, 1u << 24);
        std::vector<uint8_t> rgb;

        for (int y = 0; y < h; y++)
        {
            for (int x = 0; x < w; x++)
            {
                uint32_t c = colours[y * w + x];
                // Narrowing to Uint8 keeps the low byte: 0x123456 gives 0x12, 0x34 and 0x56.
                Uint8 r = c >> 16, g = c >> 8, b = c;
                // pitch counts bytes, so the row is found before the cast; x then steps whole
                // pixels.
                Uint32 *p = reinterpret_cast<Uint32 *>(static_cast<uint8_t *>(frame->pixels) + y * frame->pitch) + x;
                *p = SDL_MapRGB(frame->format, r, g, b);
                // encodeBmp24 gets its input top row first, as packed red, green, blue triples.
                rgb.insert(rgb.end(), {r, g, b});
            }
        }
        std::string path = dir.file("sdl.bmp");
        ASSERT_EQ(SDL_SaveBMP(frame, path.c_str()), 0);
        EXPECT_TRUE(encodeBmp24(w, h, rgb.data()) == bytesOf(readFile(path))) << w << " x " << h;
        SDL_FreeSurface(frame);
    }
}

// The browser build carries the overlay kit as BMP files made from its PNG
// files (web/kit_images.py); read by the game's own decoder, they hold the
// colours and alpha that SDL_image decodes from the PNG files.
TEST(BmpFile, KitImagesMadeForTheBrowserHoldThePngsPixels)
{
    TempDir dir;
    const std::string source = ZORVO_SOURCE_DIR;

    for (const char *name : {"Font", "Button", "Cursor", "TopBottomBorder"})
    {
        SCOPED_TRACE(name);
        std::string png = source + "/Media/Pavilux/" + name + ".png";
        std::string bmp = dir.file(std::string(name) + ".bmp");
        ASSERT_EQ(runProgram({ZORVO_PYTHON, source + "/web/kit_images.py", png, bmp}), 0);

        std::vector<uint8_t> file = bytesOf(readFile(bmp));
        StoredPixels ours{0, 0, 0, {}, {}};
        ASSERT_EQ(decodeStoredPixels(file.data(), file.size(), &ours), nullptr);
        PixelLayout layout = layoutOfMasks(ours.bytesPerPixel, ours.masks[0], ours.masks[1], ours.masks[2],
                                           ours.masks[3]);
        SDL_Surface *decoded = IMG_Load(png.c_str());
        ASSERT_NE(decoded, nullptr);
        // Must hold before the loop, which reads decoded at coordinates taken from ours.
        ASSERT_EQ(std::vector<int>({ours.w, ours.h}), std::vector<int>({decoded->w, decoded->h}));
        int wrong = 0;
        for (int y = 0; y < ours.h; y++)
            for (int x = 0; x < ours.w; x++)
            {
                Uint8 r, g, b, a;
                SDL_GetRGBA(pixelAt(decoded, x, y), decoded->format, &r, &g, &b, &a);
                uint32_t p = readRawPixel(&ours.pixels[(static_cast<size_t>(y) * ours.w + x) * 4], 4);
                // Compares by channel because the two decoders may order the channels differently.
                // A pixel adds at most 1 however many channels differ, and colours under full
                // transparency must match too.
                wrong += channelOf(layout, p, redChannel) != r || channelOf(layout, p, greenChannel) != g ||
                         channelOf(layout, p, blueChannel) != b || channelOf(layout, p, alphaChannel) != a;
            }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(decoded);
    }
}
