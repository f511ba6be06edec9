// Shared fixtures for the unit tests.
#include "records/shared_records.h"
#include "support/test_support.h"

#include <SDL_mixer.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "draw/bmp_file.h"
#include "draw/pixels.h"

// Tests use these helpers to make files and folders, draw on SDL surfaces, decode sounds and run
// programs. Setup that cannot succeed mostly aborts the whole run, while the file, sound and
// program helpers report failure through their results. Working directory, environment and SDL
// itself belong to the process, so objects that change them must not overlap carelessly:
// decodeWithMixer ends with SDL_Quit, which would also take away the surface of a living
// DummyVideo.
void put16(std::string &out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string &out, uint32_t v)
{
    // Low half first: 0x12345678 goes out as 78 56 34 12.
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

TempDir::TempDir(bool enter)
{
    const char *base = getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zorvo-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());

    // mkdtemp writes the chosen name over the X's, so it needs a writable, terminated copy.
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        abort();
    dir = buffer.data();
    if (enter)
    {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd) || chdir(dir.c_str()) != 0)
            abort();
        // Set only after entering; an empty value tells the destructor there is nowhere to return
        // to.
        previous = cwd;
    }
}

TempDir::~TempDir()
{
    // Leave first, or the process would stand in a removed folder.
    if (!previous.empty() && chdir(previous.c_str()) != 0)
        fprintf(stderr, "could not return to %s\n", previous.c_str());
    // Tests may leave read-only folders behind; open them up before removing.
    namespace fs = std::filesystem;
    // With an error code these calls report failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code error;
    const auto ownerAll = fs::perms::owner_all;
    // The top folder comes first, since the walk must be able to open it. Inside, each folder is
    // opened up before the iterator steps down into it.
    fs::permissions(dir, ownerAll, fs::perm_options::add, error);
    for (auto it = fs::recursive_directory_iterator(dir, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
    {
        // is_directory follows links, so without the second test a link could change permissions
        // outside the folder.
        if (it->is_directory(error) && !it->is_symlink(error))
            fs::permissions(it->path(), ownerAll, fs::perm_options::add, error);
    }
    if (fs::remove_all(dir, error) == static_cast<std::uintmax_t>(-1) || error)
        fprintf(stderr, "could not remove %s: %s\n", dir.c_str(), error.message().c_str());
}

void writeRawBmp(const std::string &path, int width, int height, int bitsPerPixel,
                 const std::vector<uint32_t> &values)
{
    constexpr uint32_t pixelsPerMetre = 2835;
    constexpr int paletteSize = 256;
    BmpFormat format{width, height, bitsPerPixel, bmpPlain, {}, {}, pixelsPerMetre, 0};

    // 16 and 32 bits use bit fields so that every bit of the raw value survives.
    if (bitsPerPixel == 16)
        format = {width, height, bitsPerPixel, bmpBitFields, {0xf800, 0x07e0, 0x001f}, {}, pixelsPerMetre, 0};
    else if (bitsPerPixel == 32)
        format = {width, height, bitsPerPixel, bmpBitFields, {0x00ff0000, 0x0000ff00, 0x000000ff}, {}, pixelsPerMetre, 0};
    // Index 0 gives 255, white, and index 255 gives 0, black.
    for (int i = 0; bitsPerPixel == 8 && i < paletteSize; i++)
    {
        uint32_t grey = static_cast<uint32_t>(255 - i);
        format.palette.push_back(grey << 16 | grey << 8 | grey);
    }
    std::vector<uint8_t> file = encodeBmp(format, bmpRows(width, height, bitsPerPixel, values.data()));
    if (!writeFile(path, std::string(file.begin(), file.end())))
        abort();
}

DummyVideo::DummyVideo(int bitsPerPixel)
{
    // Overrides a driver already set, unlike the sound driver in decodeWithMixer.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        abort();
    surface = SDL_SetVideoMode(frameWidth, frameHeight, bitsPerPixel, SDL_SWSURFACE);
    if (!surface)
        abort();
}

DummyVideo::~DummyVideo()
{
    // This also frees the surface, which SDL owns; tests must not free it.
    SDL_Quit();
}

// The caller owns the result and frees it with SDL_FreeSurface. Depths other than 8, 16 and 24
// give 32 bits.
SDL_Surface *makeSurface(int width, int height, int bitsPerPixel)
{
    switch (bitsPerPixel)
    {
    case 8:
    {
        SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
        SDL_Color colours[256];
        // 3-3-2 palette: every colour maps somewhere close, and black and white exactly.
        for (int i = 0; i < 256; i++)
        {
            // Index 73 is 010 010 01 in bits, so red and green are 2 * 255 / 7 = 72 and blue is
            // 85.
            colours[i].r = static_cast<Uint8>(((i >> 5) & 7) * 255 / 7);
            colours[i].g = static_cast<Uint8>(((i >> 2) & 7) * 255 / 7);
            colours[i].b = static_cast<Uint8>((i & 3) * 255 / 3);
        }
        SDL_SetColors(s, colours, 0, 256);
        return s;
    }
    case 16:
        return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xf800, 0x07e0, 0x001f, 0);
    case 24:
        return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    default:
        return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
    }
}

uint32_t pixelAt(SDL_Surface *s, int x, int y)
{
    // Rows are pitch bytes apart, which may exceed width times pixel size. Nothing checks x and y
    // against the surface.
    const uint8_t *p = static_cast<const uint8_t *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    return readRawPixel(p, s->format->BytesPerPixel);
}

uint32_t rgbAt(SDL_Surface *s, int x, int y)
{
    Uint8 r, g, b;
    SDL_GetRGB(pixelAt(s, x, y), s->format, &r, &g, &b);
    return (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
}

bool onSdl12Compat()
{
    // The library the tests run on, which need not be the one they were built
    // against; its version is told apart as scripts/sdl-kind does.
    const SDL_version *linked = SDL_Linked_Version();
    int major = 0, minor = 0, patch = 0;
    std::sscanf(ZORVO_SDL12_COMPAT_FIRST, "%d.%d.%d", &major, &minor, &patch);
    // Tuples compare major, then minor, then patch, so 1.3.0 ranks above 1.2.50.
    return std::make_tuple(int{linked->major}, int{linked->minor}, int{linked->patch}) >=
           std::make_tuple(major, minor, patch);
}

bool decodeWithMixer(const std::string &path, int rate, int channels, std::vector<int16_t> &samples,
                     std::string &why)
{
    constexpr int decodeChunkFrames = 1024;

    samples.clear();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_AUDIO) != 0)
    {
        why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(rate, AUDIO_S16SYS, channels, decodeChunkFrames) != 0)
    {
        why = Mix_GetError();
        SDL_Quit();
        return false;
    }
    // Mix_LoadWAV converts to the opened device's format, so the device must be open first.
    Mix_Chunk *chunk = Mix_LoadWAV(path.c_str());
    if (chunk)
    {
        const int16_t *first = reinterpret_cast<const int16_t *>(chunk->abuf);
        // alen counts bytes, two to a sample: 4096 bytes are 2048 samples, or 1024 stereo frames.
        samples.assign(first, first + chunk->alen / 2);
        Mix_FreeChunk(chunk);
    }
    else
        why = "cannot decode " + path + ": " + Mix_GetError();
    Mix_CloseAudio();
    SDL_Quit();
    return chunk != nullptr;
}

bool writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // If the file could not be opened, the write does nothing and this gives false.
    return static_cast<bool>(out);
}

bool fileExists(const std::string &path)
{
    // True for folders too; a link counts only if its target exists.
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A missing file reads as an empty string, just like an empty one.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int runProgram(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    // The pointers borrow from arguments, which must hold at least the program's name.
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    pid_t child;
    int status;
    // The order matters: child is set only once the spawn succeeds. A program ended by a signal
    // also gives -1.
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
