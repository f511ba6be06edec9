// Synthesises the game's music loop, or the body's sounds, encodes them, and
// checks each file by decoding it again.
// Usage: music_generator <output.ogg>
//        music_generator --effects <game folder>   (writes Media/Game/*.ogg there)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "tools/music/effects.h"
#include "tools/music/score.h"
#include "tools/music/vorbis_file.h"

namespace
{

constexpr float encodeQuality = 0.4f;     // Vorbis VBR scale, about 60 kbit/s for this piece
constexpr double largestPeak = 0.75;      // full scale 1, after decoding
constexpr long largestFile = 2L << 20;    // bytes
constexpr double fullScale = 32768;       // 16-bit sample magnitude
constexpr double seamPercentile = 0.99;   // of the sample-to-sample steps
// A sound's first and last samples after decoding: coding noise at most, so
// that it starts and stops without a click.
constexpr double quietestEdge = 0.001;    // full scale 1, -60 dBFS
constexpr double peakOvershoot = 1.1;     // what coding may add to a sound's peak

double decibels(double level)
{
    return 20 * std::log10(level);
}

// The step across the seam (last frame to first) against the step that most
// neighbouring samples stay under; a click would tower over it.
bool reportSeam(const DecodedTrack &track, int64_t frames)
{
    bool smooth = true;

    for (int c = 0; c < track.channels; c++)
    {
        std::vector<int> steps;

        steps.reserve(frames);
        for (int64_t n = 1; n < frames; n++)
            steps.push_back(std::abs(track.samples[n * track.channels + c] -
                                     track.samples[(n - 1) * track.channels + c]));
        size_t rank = static_cast<size_t>(seamPercentile * (steps.size() - 1));
        std::nth_element(steps.begin(), steps.begin() + rank, steps.end());
        int seam = std::abs(track.samples[c] - track.samples[(frames - 1) * track.channels + c]);

        printf("seam, channel %d: step %d across the loop, 99%% of steps under %d\n", c, seam, steps[rank]);
        smooth = smooth && seam <= steps[rank];
    }
    return smooth;
}

bool checkFile(const char *path, const StereoBuffer &source)
{
    DecodedTrack decoded;
    struct stat info;

    if (stat(path, &info) != 0 || !readOggVorbis(path, decoded))
    {
        fprintf(stderr, "music_generator: cannot read back %s\n", path);
        return false;
    }
    int64_t frames = static_cast<int64_t>(decoded.samples.size()) / decoded.channels;
    double peak = 0;
    double power = 0;
    double error = 0;

    for (int64_t n = 0; n < frames && n < loopFrames; n++)
    {
        for (int c = 0; c < decoded.channels; c++)
        {
            double s = decoded.samples[n * decoded.channels + c] / fullScale;
            double original = c == 0 ? source.left[n] : source.right[n];

            peak = std::max(peak, std::fabs(s));
            power += s * s;
            error += (s - original) * (s - original);
        }
    }
    printf("%s: %ld bytes, %ld Hz, %d channels, %lld frames (%.2f s)\n", path, static_cast<long>(info.st_size),
           decoded.rate, decoded.channels, static_cast<long long>(frames), static_cast<double>(frames) / decoded.rate);
    printf("peak %.1f dBFS, RMS %.1f dBFS, coding noise %.1f dB below the music\n", decibels(peak),
           decibels(std::sqrt(power / (frames * decoded.channels))), 10 * std::log10(power / error));

    bool ok = reportSeam(decoded, frames);
    if (decoded.rate != sampleRate || decoded.channels != 2 || frames != loopFrames)
    {
        fprintf(stderr, "music_generator: the decoded stream is not the loop that went in\n");
        ok = false;
    }
    if (peak > largestPeak || info.st_size > largestFile)
    {
        fprintf(stderr, "music_generator: too loud or too large\n");
        ok = false;
    }
    return ok;
}

// A sound read back: as long as it went in, within its peak, and silent at
// both ends.
bool checkEffect(const char *path, const StereoBuffer &source, double target)
{
    DecodedTrack decoded;
    struct stat info;

    if (stat(path, &info) != 0 || !readOggVorbis(path, decoded) || decoded.channels != 2)
    {
        fprintf(stderr, "music_generator: cannot read back %s\n", path);
        return false;
    }
    int64_t frames = static_cast<int64_t>(decoded.samples.size()) / decoded.channels;
    double peak = 0;
    double power = 0;
    double edge = 0;

    for (int64_t n = 0; n < frames; n++)
    {
        for (int c = 0; c < decoded.channels; c++)
        {
            double s = std::fabs(decoded.samples[n * decoded.channels + c] / fullScale);

            peak = std::max(peak, s);
            power += s * s;
            if (n == 0 || n == frames - 1)
                edge = std::max(edge, s);
        }
    }
    printf("%s: %ld bytes, %.3f s, peak %.1f dBFS, RMS %.1f dBFS, ends at %.1f dBFS\n", path,
           static_cast<long>(info.st_size), static_cast<double>(frames) / decoded.rate, decibels(peak),
           decibels(std::sqrt(power / (frames * decoded.channels))), decibels(std::max(edge, 1 / fullScale)));

    bool ok = true;
    if (decoded.rate != sampleRate || frames != static_cast<int64_t>(source.left.size()))
    {
        fprintf(stderr, "music_generator: the decoded stream is not the sound that went in\n");
        ok = false;
    }
    if (peak > target * peakOvershoot || edge > quietestEdge)
    {
        fprintf(stderr, "music_generator: too loud, or not silent at an end\n");
        ok = false;
    }
    return ok;
}

int writeEffects(const std::string &folder)
{
    bool ok = true;

    for (int e = 0; e < soundEffectCount; e++)
    {
        SoundEffect effect = static_cast<SoundEffect>(e);
        std::string path = folder + "/" + soundEffectPaths[e];
        StereoBuffer sound = renderEffect(effect);

        if (!writeOggVorbis(path.c_str(), sound, encodeQuality, effectTitle(effect)))
        {
            fprintf(stderr, "music_generator: cannot write %s\n", path.c_str());
            return 1;
        }
        ok = checkEffect(path.c_str(), sound, effectPeak(effect)) && ok;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], "--effects") == 0)
        return writeEffects(argv[2]);
    if (argc != 2)
    {
        fprintf(stderr, "usage: music_generator <output.ogg>\n"
                        "       music_generator --effects <game folder>\n");
        return 2;
    }
    printf("rendering %lld s at %d Hz\n", static_cast<long long>(loopSeconds), sampleRate);
    StereoBuffer track = renderTrack();

    if (!writeOggVorbis(argv[1], track, encodeQuality, "Ethereal Winds"))
    {
        fprintf(stderr, "music_generator: cannot write %s\n", argv[1]);
        return 1;
    }
    return checkFile(argv[1], track) ? 0 : 1;
}
