// Shared fixtures: temporary folders, small BMP writers, SDL surfaces.
#ifndef TESTS_SUPPORT_TEST_SUPPORT_H
#define TESTS_SUPPORT_TEST_SUPPORT_H

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed on destruction.
// With enter set, the working directory moves into it for the object's life.
class TempDir
{
public:
    explicit TempDir(bool enter = false);
    ~TempDir();
    const std::string &path() const { return dir; }
    std::string file(const std::string &name) const { return dir + "/" + name; }

private:
    std::string dir;
    std::string previous;
};

// Append v's low 16 or 32 bits, least significant byte first, as BMP fields.
void put16(std::string &out, uint32_t v);
void put32(std::string &out, uint32_t v);

// Writes a BMP of the given bits per pixel (8, 16, 24 or 32) whose raw pixel
// values are values[y * width + x]. 8-bit images get a greyscale palette with
// index 0 white, so raw values are indices.
void writeRawBmp(const std::string &path, int width, int height, int bitsPerPixel,
                 const std::vector<uint32_t> &values);

// Starts SDL's dummy video (and nothing else) for the test's life.
class DummyVideo
{
public:
    explicit DummyVideo(int bitsPerPixel = 32);
    ~DummyVideo();
    SDL_Surface *surface;
};

// A plain software surface of the given depth with the usual RGB masks.
SDL_Surface *makeSurface(int width, int height, int bitsPerPixel);
// Raw pixel value at (x, y) of any surface of 1 to 4 bytes per pixel.
uint32_t pixelAt(SDL_Surface *s, int x, int y);
// Colour at (x, y) as 0xRRGGBB.
uint32_t rgbAt(SDL_Surface *s, int x, int y);

// True when the SDL 1.2 running is sdl12-compat, the SDL 1.2 interface over
// SDL 2, rather than the classic library. For the few tests that can only
// hold on one of them.
bool onSdl12Compat();

// Runs a program with the given arguments (the first is the program) and
// waits for it, without a shell in between; its exit status, or -1.
int runProgram(const std::vector<std::string> &arguments);

// Decodes a sound file with SDL_mixer, as the game's mixer hears it: signed
// 16-bit samples, interleaved, at `rate` frames per second and `channels`
// channels, through SDL's dummy sound driver unless another is set. False,
// with the reason in `why`, when it cannot.
bool decodeWithMixer(const std::string &path, int rate, int channels, std::vector<int16_t> &samples,
                     std::string &why);

// Writes a file's bytes; returns false on failure.
bool writeFile(const std::string &path, const std::string &bytes);
bool fileExists(const std::string &path);
std::string readFile(const std::string &path);

#endif
