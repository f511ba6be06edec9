// The body's shipped sounds: small Vorbis files at the track's rate, short,
// well under the track as the game mixes them, and each rising gently out of
// silence and fading back into it, so that neither end clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/music.h"
#include "shell/sound_effects.h"
#include "support/test_support.h"

namespace
{

const std::string sourceDir = ZORVO_SOURCE_DIR;
const std::string trackPath = sourceDir + "/Media/Game/Ethereal Winds.ogg";

constexpr int outputRate = 22050;        // frames per second: SDL's default, which the game opens
constexpr int outputChannels = 2;        // SDL's default
constexpr int mixerFullVolume = 128;     // the most the game plays a sound at
constexpr long largestFile = 64L << 10;  // bytes
// Heard over the track at its volume, the loudest of them stays this far
// under the track's own loudest: a sound of the body, not an event.
constexpr double underTheTrack = 0.5;    // 6 dB
constexpr double fullScale = 32768;
constexpr double silentEdge = 0.001;     // of full scale, -60 dBFS: a first or last sample no louder
constexpr double onsetSeconds = 0.001;   // the first millisecond ...
constexpr double onsetShare = 0.1;       // ... stays under this share of the peak
constexpr double tailSeconds = 0.01;     // the last ten milliseconds ...
constexpr double tailShare = 0.01;       // ... stay under this share of the peak

struct Expected
{
    SoundEffect effect;
    double shortest; // seconds
    double longest;  // seconds
};

const Expected sounds[] = {
    {JumpSound, 0.2, 0.6},
    {LandSound, 0.2, 0.6},
    {SettleSound, 1.5, 4.0},
};

const char *nameOf(SoundEffect effect)
{
    return soundEffectPaths[effect];
}

std::vector<int16_t> decode(const std::string &path)
{
    std::vector<int16_t> samples;
    std::string why;

    if (!decodeWithMixer(path, outputRate, outputChannels, samples, why))
        ADD_FAILURE() << why;
    return samples;
}

// The loudest sample of frames first to last (exclusive), full scale 1.
double peakOf(const std::vector<int16_t> &samples, int64_t first, int64_t last)
{
    int peak = 0;

    for (int64_t i = first * outputChannels; i < last * outputChannels; i++)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak / fullScale;
}

int64_t framesIn(const std::vector<int16_t> &samples)
{
    return static_cast<int64_t>(samples.size()) / outputChannels;
}

} // namespace

TEST(SoundEffectFiles, AreSmallStereoVorbisFilesAtTheTracksRate)
{
    for (const Expected &sound : sounds)
    {
        std::string bytes = readFile(sourceDir + "/" + soundEffectPaths[sound.effect]);

        ASSERT_FALSE(bytes.empty()) << nameOf(sound.effect);
        EXPECT_LE(static_cast<long>(bytes.size()), largestFile) << nameOf(sound.effect);
        // "OggS", and the identification header: "\x01vorbis", version,
        // channels, then the rate as a little-endian 32-bit number.
        size_t header = bytes.find(std::string("\x01vorbis", 7));
        ASSERT_EQ(bytes.compare(0, 4, "OggS"), 0) << nameOf(sound.effect);
        ASSERT_NE(header, std::string::npos) << nameOf(sound.effect);
        ASSERT_GE(bytes.size(), header + 16) << nameOf(sound.effect);
        const unsigned char *field = reinterpret_cast<const unsigned char *>(bytes.data() + header + 11);
        uint32_t rate = field[1] | field[2] << 8 | field[3] << 16 | static_cast<uint32_t>(field[4]) << 24;
        EXPECT_EQ(field[0], outputChannels) << nameOf(sound.effect);
        EXPECT_EQ(rate, static_cast<uint32_t>(outputRate)) << nameOf(sound.effect);
    }
}

TEST(SoundEffectFiles, AreShortAndWellUnderTheTrack)
{
    std::vector<int16_t> track = decode(trackPath);
    ASSERT_FALSE(track.empty());
    double trackHeard = peakOf(track, 0, framesIn(track)) * musicVolume / mixerFullVolume;

    for (const Expected &sound : sounds)
    {
        std::vector<int16_t> samples = decode(sourceDir + "/" + soundEffectPaths[sound.effect]);
        double seconds = static_cast<double>(framesIn(samples)) / outputRate;
        double heard = peakOf(samples, 0, framesIn(samples));

        EXPECT_GE(seconds, sound.shortest) << nameOf(sound.effect);
        EXPECT_LE(seconds, sound.longest) << nameOf(sound.effect);
        EXPECT_GT(heard, 0) << nameOf(sound.effect) << " is silent";
        EXPECT_LE(heard, trackHeard * underTheTrack)
            << nameOf(sound.effect) << ": " << 20 * std::log10(heard) << " dBFS against the track's "
            << 20 * std::log10(trackHeard) << " dBFS as heard";
    }
}

TEST(SoundEffectFiles, RiseOutOfSilenceAndFadeBackIntoIt)
{
    const int64_t onset = static_cast<int64_t>(onsetSeconds * outputRate);
    const int64_t tail = static_cast<int64_t>(tailSeconds * outputRate);

    for (const Expected &sound : sounds)
    {
        std::vector<int16_t> samples = decode(sourceDir + "/" + soundEffectPaths[sound.effect]);
        int64_t frames = framesIn(samples);
        ASSERT_GT(frames, onset + tail) << nameOf(sound.effect);
        double peak = peakOf(samples, 0, frames);

        EXPECT_LE(peakOf(samples, 0, 1), silentEdge) << nameOf(sound.effect) << ": the first sample";
        EXPECT_LE(peakOf(samples, frames - 1, frames), silentEdge) << nameOf(sound.effect) << ": the last sample";
        EXPECT_LE(peakOf(samples, 0, onset), peak * onsetShare) << nameOf(sound.effect) << ": a sudden start";
        EXPECT_LE(peakOf(samples, frames - tail, frames), peak * tailShare)
            << nameOf(sound.effect) << ": cut off rather than faded";
    }
}
