// BMP files read with each pixel's stored value and written the way SDL 1.2
// writes a frame: plain functions over bytes, for targets whose SDL decodes
// images to colours or cannot write BMP files at all.
#ifndef DRAW_BMP_FILE_H
#define DRAW_BMP_FILE_H

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels as stored: 1, 4 and 8-bit images one palette index per byte; 16,
// 24 and 32-bit images their bytes in file order. Rows run top to bottom.
struct StoredPixels
{
    int w;
    int h;
    int bytesPerPixel;           // 1 to 4
    std::vector<uint8_t> pixels; // h rows of w * bytesPerPixel bytes
    // Where red, green, blue and alpha lie in a value of 16 bits or more;
    // all 0 for palette indices.
    uint32_t masks[4];
};

// Decodes an uncompressed BMP file (1, 4, 8, 16, 24 or 32 bits per pixel,
// rows bottom-up or top-down, masks after the header or inside a larger one,
// alpha among them). Returns null on success, otherwise why not.
const char *decodeStoredPixels(const uint8_t *data, size_t size, StoredPixels *out);

// BMP compression codes.
constexpr uint32_t bmpPlain = 0;
constexpr uint32_t bmpRle8 = 1;
constexpr uint32_t bmpRle4 = 2;
constexpr uint32_t bmpBitFields = 3; // none: red, green and blue masks follow the header

// The header fields that differ between the files the game, its tools and
// its tests write; the rest follow from them and from the pixel data.
struct BmpFormat
{
    int w;
    int h;
    int bits;                        // per pixel, as the header says
    uint32_t compression;            // bmpPlain to bmpBitFields
    std::vector<uint32_t> masks;     // red, green, blue; written with bmpBitFields
    std::vector<uint32_t> palette;   // 0xRRGGBB, index 0 first
    uint32_t pixelsPerMetre;         // both ways; 0 for unknown
    uint32_t importantColours;       // 0 for all
};

// A BMP file with a 40-byte info header: the format's headers, masks and
// palette, then `data` as given (rows bottom-up, each padded to 4 bytes, or
// run-length codes).
std::vector<uint8_t> encodeBmp(const BmpFormat &format, const std::vector<uint8_t> &data);

// Uncompressed pixel data of w x h values of `bits` each (1, 4, 8, 16, 24 or
// 32), values top row first: rows bottom-up, sub-byte values from the most
// significant bit on, wider ones least significant byte first, each row
// padded to 4 bytes.
std::vector<uint8_t> bmpRows(int w, int h, int bits, const uint32_t *values);

// A BMP file of w x h pixels, 24 bits each, with the header SDL 1.2's writer
// gives a surface without a palette. rgb holds h rows of w red, green, blue
// triples, top row first.
std::vector<uint8_t> encodeBmp24(int w, int h, const uint8_t *rgb);

#endif
