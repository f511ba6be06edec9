// libpng with fixed settings and no time stamp, so a regenerated file only
// differs when its picture does.
#include "png_file.h"

#include <png.h>
#include <cstdio>

namespace
{

// Converts the canvas to bytes and feeds them to libpng one row at a time, releasing the file and
// the libpng structs on both the success and the error path.
constexpr int bitDepth = 8;
constexpr int compression = 9;

} // namespace

bool writePng(const std::string &path, const Canvas &c, bool alpha)
{
    std::vector<uint8_t> bytes = toBytes(c, alpha);
    // Bytes from one row to the next: a row of 48 pixels takes 192 with alpha and 144 without.
    size_t stride = static_cast<size_t>(c.width) * (alpha ? 4 : 3);
    FILE *file = fopen(path.c_str(), "wb");

    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns nonzero, so a
    // failure in the png_ calls below ends in this cleanup.
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, compression);
    png_set_IHDR(png, info, c.width, c.height, bitDepth,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < c.height; y++)
        png_write_row(png, &bytes[y * stride]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(file) == 0;
}
