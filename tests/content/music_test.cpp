// The shipped music: a small Vorbis loop at a rate the mixer plays at true
// speed, sounding throughout, never clipping and repeating without a click;
// and the game's own start-up plays it, looped, at volume 100 of 128.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "shell/sound_effects.h"
#include "support/test_support.h"

namespace
{

const std::string sourceDir = ZORVO_SOURCE_DIR;
const std::string trackPath = sourceDir + "/Media/Game/Ethereal Winds.ogg";

constexpr int outputRate = 22050;          // frames per second: SDL's default, which the game opens
constexpr int outputChannels = 2;          // SDL's default
constexpr int frameBytes = 2 * outputChannels; // signed 16-bit samples
constexpr long largestFile = 2L << 20;     // bytes
constexpr double shortestSeconds = 60;
constexpr double longestSeconds = 120;
constexpr double fullScale = 32768;
constexpr int loudestSample = 29491;       // 90 % of full scale: clear of clipping
constexpr int windowSeconds = 10;          // no stretch this long may fall silent
constexpr double quietestWindowDb = -40;   // dBFS, RMS of each window
constexpr double seamPercentile = 0.99;    // of all sample-to-sample steps

constexpr int gameVolume = 100;            // of SDL_mixer's 128, as startGame sets it
constexpr int mixerFullVolume = 128;
constexpr int sampleTolerance = 1;         // the mixer's volume rounding
// sdl12-compat hands the mixer's 22050 Hz stream to SDL 2, which runs the
// device at twice the rate through a resampler of its own: there every second
// device frame is a track frame, and a few units off (17 at most, measured).
constexpr int resampledStride = 2;         // device frames per track frame
constexpr int resampledTolerance = 32;     // sample units, 0.1 % of full scale
constexpr double levelTolerance = 0.02;    // relative RMS difference
constexpr int playedPastLoop = 2 * outputRate; // frames recorded beyond one whole pass
constexpr int alignSearchFrames = 4096;    // frames around the first sound to look for the start
constexpr int alignCompareFrames = 4096;
constexpr auto recordDeadline = std::chrono::seconds(60);
constexpr auto exitDeadline = std::chrono::seconds(20);
constexpr auto pollInterval = std::chrono::milliseconds(10);
constexpr int64_t scanFrames = 1 << 22;    // frames of the recording read in one poll for the first sound

struct Samples
{
    std::vector<int16_t> data; // interleaved stereo
    int64_t frames() const { return static_cast<int64_t>(data.size()) / outputChannels; }
    int at(int64_t frame, int channel) const { return data[frame * outputChannels + channel]; }
};

// Decodes the track with SDL_mixer, as the game's mixer does, into the
// format the game's audio device runs at.
Samples decodeTrack()
{
    Samples track;
    std::string why;

    if (!decodeWithMixer(trackPath, outputRate, outputChannels, track.data, why))
        ADD_FAILURE() << why;
    return track;
}

double rmsOf(const Samples &s, int64_t first, int64_t count)
{
    double sum = 0;

    for (int64_t n = first; n < first + count; n++)
        for (int c = 0; c < outputChannels; c++)
            sum += static_cast<double>(s.at(n, c)) * s.at(n, c);
    return std::sqrt(sum / (count * outputChannels));
}

double dbfs(double rms)
{
    return 20 * std::log10(rms / fullScale);
}

// What the mixer makes of a track sample at the game's music volume.
int atGameVolume(int sample)
{
    return sample * gameVolume / mixerFullVolume;
}

// Frames first to last (exclusive) of the recording as samples, or as many
// of them as are there: the writer may be half-way through a frame. Only
// those bytes are read: the mixer writes silence without pause until the
// music starts, and on a loaded machine that silence runs to gigabytes.
Samples readRecording(const std::string &path, int64_t first, int64_t last)
{
    Samples recording;
    std::ifstream file(path, std::ios::binary);
    file.seekg(first * frameBytes);
    recording.data.resize(static_cast<size_t>(std::max<int64_t>(0, last - first)) * outputChannels);
    file.read(reinterpret_cast<char *>(recording.data.data()),
              static_cast<std::streamsize>(recording.data.size() * sizeof(int16_t)));
    recording.data.resize(static_cast<size_t>(file.gcount() / frameBytes) * outputChannels);
    return recording;
}

int64_t firstSoundingFrame(const Samples &s)
{
    for (int64_t n = 0; n < s.frames(); n++)
        if (s.at(n, 0) != 0 || s.at(n, 1) != 0)
            return n;
    return -1;
}

// The frames of the recording that carry the track, `stride` device frames
// apart, from the one where the track begins. The mixer plays silence until
// the music starts; the track's own first samples might round to silence, and
// a resampler rings a little ahead of the first sound, so the start may lie a
// little before or after the first sound.
Samples trackFrames(const Samples &recording, const Samples &track, int stride)
{
    int64_t sounding = firstSoundingFrame(recording);
    int64_t best = sounding;
    long long bestError = LLONG_MAX;

    for (int64_t start = std::max<int64_t>(0, sounding - alignSearchFrames);
         start <= sounding + alignSearchFrames && start < recording.frames(); start++)
    {
        long long error = 0;

        for (int64_t j = 0; j < alignCompareFrames && start + stride * j < recording.frames(); j++)
            for (int c = 0; c < outputChannels; c++)
                error += std::abs(recording.at(start + stride * j, c) - atGameVolume(track.at(j, c)));
        if (error < bestError)
        {
            bestError = error;
            best = start;
        }
    }
    Samples heard;
    for (int64_t n = best; n < recording.frames(); n += stride)
        for (int c = 0; c < outputChannels; c++)
            heard.data.push_back(static_cast<int16_t>(recording.at(n, c)));
    return heard;
}

std::string zorvoBinary()
{
    if (const char *given = getenv("ZORVO_BINARY"))
        return given;
    // The test binary is <build>/tests/zorvo_tests and the game <build>/zorvo.
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return "";
    std::string path(self, length);
    path.resize(path.rfind('/'));
    return path.substr(0, path.rfind('/')) + "/zorvo";
}

// The game, killed on the way out unless the test saw it end.
struct GameProcess
{
    pid_t pid = -1;

    ~GameProcess()
    {
        if (pid > 0)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// A game folder in `dir` whose Media holds the repository's images and the
// track, but not the body's sounds: the body lands soon after the start, and
// its sound would mix into the recording of the track.
::testing::AssertionResult makeTrackOnlyFolder(const TempDir &dir, std::string &folder)
{
    namespace fs = std::filesystem;
    std::error_code error;

    folder = dir.file("game");
    fs::create_directories(folder + "/Media/Game", error);
    if (!error)
        fs::create_symlink(sourceDir + "/Media/Pavilux", folder + "/Media/Pavilux", error);
    for (fs::directory_iterator it(sourceDir + "/Media/Game", error); !error && it != fs::directory_iterator();
         it.increment(error))
    {
        std::string name = "Media/Game/" + it->path().filename().string();
        bool bodySound = std::find(std::begin(soundEffectPaths), std::end(soundEffectPaths), name) !=
                         std::end(soundEffectPaths);
        if (!bodySound)
            fs::create_symlink(it->path(), folder + "/" + name, error);
    }
    if (error)
        return ::testing::AssertionFailure() << "cannot make " << folder << ": " << error.message();
    return ::testing::AssertionSuccess();
}

// Starts the game in `folder` with its sound going to `rawPath` through SDL's
// disk writer, which writes without pause when its delay is 0.
pid_t startGameRecording(const std::string &binary, const std::string &folder, const std::string &rawPath)
{
    const char *replaced[] = {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "SDL_DISKAUDIOFILE=", "SDL_DISKAUDIODELAY="};
    std::vector<std::string> settings = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk",
                                         "SDL_DISKAUDIOFILE=" + rawPath, "SDL_DISKAUDIODELAY=0"};
    for (char **entry = environ; *entry; entry++)
    {
        bool keep = true;
        for (const char *name : replaced)
            keep = keep && strncmp(*entry, name, strlen(name)) != 0;
        if (keep)
            settings.push_back(*entry);
    }
    // Everything the child needs is built before fork: after it only calls
    // that are safe in a forked process remain.
    std::vector<char *> envp;
    for (std::string &setting : settings)
        envp.push_back(&setting[0]);
    envp.push_back(nullptr);
    std::vector<char> program(binary.begin(), binary.end());
    program.push_back('\0');
    char *argv[] = {program.data(), nullptr};

    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0)
    {
        // The disk writer fills a disk within minutes: a test that is killed
        // (a time-out, an interrupted run) must take its game with it.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(125);
        int quiet = open("/dev/null", O_WRONLY);
        if (chdir(folder.c_str()) != 0 || quiet < 0 || dup2(quiet, STDOUT_FILENO) < 0)
            _exit(126);
        execve(program.data(), argv, envp.data());
        _exit(127);
    }
    return pid;
}

long fileSize(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

// Waits until the recording holds `frames` frames after the music began, and
// tells where it began. Each poll reads only what was written since the last
// one, at most scanFrames of it, so that a long run of silence before the
// music costs no more than one pass over it and the deadline is kept.
::testing::AssertionResult waitForRecording(pid_t pid, const std::string &rawPath, int64_t frames,
                                            int64_t &sounding)
{
    auto deadline = std::chrono::steady_clock::now() + recordDeadline;
    int64_t scanned = 0;

    sounding = -1;
    for (;;)
    {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return ::testing::AssertionFailure() << "the game ended early, status " << status;
        int64_t written = fileSize(rawPath) / frameBytes;
        if (sounding < 0 && written > scanned)
        {
            int64_t found =
                firstSoundingFrame(readRecording(rawPath, scanned, std::min(written, scanned + scanFrames)));
            sounding = found < 0 ? -1 : scanned + found;
            scanned = std::min(written, scanned + scanFrames);
        }
        if (sounding >= 0 && written >= sounding + frames)
            return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure() << "only " << written << " frames of sound were recorded"
                                                 << (sounding < 0 ? ", all silent" : "");
        if (sounding >= 0 || written <= scanned)
            std::this_thread::sleep_for(pollInterval);
    }
}

::testing::AssertionResult stopGame(GameProcess &game)
{
    auto deadline = std::chrono::steady_clock::now() + exitDeadline;
    int status = 0;

    kill(game.pid, SIGTERM);
    while (waitpid(game.pid, &status, WNOHANG) != game.pid)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure() << "the game did not end after SIGTERM";
        std::this_thread::sleep_for(pollInterval);
    }
    game.pid = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "the game ended with status " << status;
    return ::testing::AssertionSuccess();
}

TEST(Music, IsASmallVorbisFileAtARateTheMixerPlaysAtTrueSpeed)
{
    std::string bytes = readFile(trackPath);

    ASSERT_FALSE(bytes.empty()) << trackPath;
    EXPECT_LE(static_cast<long>(bytes.size()), largestFile);

    // The identification header opens the first page: "\x01vorbis", version,
    // channels, then the rate as a little-endian 32-bit number.
    size_t header = bytes.find(std::string("\x01vorbis", 7));
    ASSERT_NE(header, std::string::npos);
    ASSERT_EQ(bytes.compare(0, 4, "OggS"), 0);
    ASSERT_GE(bytes.size(), header + 16);
    const unsigned char *field = reinterpret_cast<const unsigned char *>(bytes.data() + header + 11);
    int channels = field[0];
    uint32_t rate = field[1] | field[2] << 8 | field[3] << 16 | static_cast<uint32_t>(field[4]) << 24;

    EXPECT_EQ(channels, outputChannels);
    // The mixer opens 22050 Hz and classic SDL changes rates only by factors
    // of two: anything else would play at the wrong speed and pitch.
    EXPECT_TRUE(rate == 22050 || rate == 44100) << rate << " Hz";
}

TEST(Music, LastsOneToTwoMinutesSoundsThroughoutAndNeverClips)
{
    Samples track = decodeTrack();
    double seconds = static_cast<double>(track.frames()) / outputRate;

    ASSERT_GT(track.frames(), 0);
    EXPECT_GE(seconds, shortestSeconds);
    EXPECT_LE(seconds, longestSeconds);

    int peak = 0;
    for (int16_t s : track.data)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LE(peak, loudestSample) << "peak " << dbfs(peak) << " dBFS";

    int64_t window = static_cast<int64_t>(windowSeconds) * outputRate;
    for (int64_t first = 0; first + window <= track.frames(); first += window)
        EXPECT_GT(dbfs(rmsOf(track, first, window)), quietestWindowDb)
            << "silent from " << first / outputRate << " s";
}

TEST(Music, RepeatsWithoutAClickAtTheLoopPoint)
{
    Samples track = decodeTrack();
    int64_t last = track.frames() - 1;

    ASSERT_GT(track.frames(), 1);
    for (int c = 0; c < outputChannels; c++)
    {
        std::vector<int> steps;

        for (int64_t n = 1; n <= last; n++)
            steps.push_back(std::abs(track.at(n, c) - track.at(n - 1, c)));
        size_t rank = static_cast<size_t>(seamPercentile * (steps.size() - 1));
        std::nth_element(steps.begin(), steps.begin() + rank, steps.end());
        int seam = std::abs(track.at(0, c) - track.at(last, c));

        // A waveform that does not close on itself jumps by about its own
        // amplitude here, far above the steps of a soft ambient piece.
        EXPECT_LE(seam, steps[rank]) << "channel " << c << ": " << track.at(last, c) << " then "
                                     << track.at(0, c);
    }
}

TEST(Music, GameStartUpPlaysTheTrackLoopedAtVolume100)
{
    Samples track = decodeTrack();
    ASSERT_GT(track.frames(), alignCompareFrames);
    std::string binary = zorvoBinary();
    ASSERT_EQ(access(binary.c_str(), X_OK), 0) << "no game binary at " << binary << "; build the zorvo target";
    TempDir dir;
    std::string rawPath = dir.file("sound.raw");
    std::string folder;
    ASSERT_TRUE(makeTrackOnlyFolder(dir, folder));

    bool resampled = onSdl12Compat();
    int stride = resampled ? resampledStride : 1;
    int tolerance = resampled ? resampledTolerance : sampleTolerance;
    const char *path = resampled ? " (sdl12-compat: through SDL 2's resampler)" : " (classic SDL: sample for sample)";

    GameProcess game;
    game.pid = startGameRecording(binary, folder, rawPath);
    ASSERT_GT(game.pid, 0);
    // A whole pass and a little more, so the recording crosses the loop point.
    int64_t sounding = -1;
    ASSERT_TRUE(waitForRecording(game.pid, rawPath, stride * (track.frames() + playedPastLoop) + alignSearchFrames,
                                 sounding));
    // What the writer adds once the game is told to stop is no part of the
    // music: SDL 2's writer may still write a buffer of silence after the
    // music halts.
    int64_t recorded = fileSize(rawPath) / frameBytes;
    ASSERT_TRUE(stopGame(game));

    // From a little before the first sound, where the track may begin.
    Samples heard = trackFrames(readRecording(rawPath, std::max<int64_t>(0, sounding - alignSearchFrames), recorded),
                                track, stride);
    int64_t played = heard.frames();
    ASSERT_GE(played, track.frames() + playedPastLoop) << path;

    // The disk writer stores the device's samples as they are: if the device
    // ran at another rate, width or channel count, or the music were not at
    // volume 100, no frame would line up with the track.
    int64_t mismatches = 0;
    std::string firstMismatch;
    for (int64_t j = 0; j < played; j++)
    {
        for (int c = 0; c < outputChannels; c++)
        {
            int expected = atGameVolume(track.at(j % track.frames(), c));
            if (std::abs(heard.at(j, c) - expected) > tolerance && mismatches++ == 0)
                firstMismatch = "frame " + std::to_string(j) + " channel " + std::to_string(c) + ": heard " +
                                std::to_string(heard.at(j, c)) + ", expected " + std::to_string(expected);
        }
    }
    EXPECT_EQ(mismatches, 0) << firstMismatch << path;

    double heardLevel = rmsOf(heard, 0, played);
    double trackLevel = 0;
    for (int64_t first = 0; first < played; first += track.frames())
    {
        int64_t count = std::min(track.frames(), played - first);
        trackLevel += std::pow(rmsOf(track, 0, count), 2) * count;
    }
    trackLevel = std::sqrt(trackLevel / played);
    EXPECT_GT(dbfs(heardLevel), quietestWindowDb);
    EXPECT_NEAR(heardLevel / (trackLevel * gameVolume / mixerFullVolume), 1.0, levelTolerance)
        << "heard " << dbfs(heardLevel) << " dBFS, track " << dbfs(trackLevel) << " dBFS";
}

} // namespace
