// Ogg Vorbis in and out for the music generator.
#ifndef TOOLS_MUSIC_VORBIS_FILE_H
#define TOOLS_MUSIC_VORBIS_FILE_H

#include <cstdint>
#include <vector>

#include "tools/music/synth.h"

// Encodes a stereo buffer at sampleRate with the given VBR quality (-0.1 to
// 1), titled `title`. The stream serial number is fixed so the same samples
// give the same file.
bool writeOggVorbis(const char *path, const StereoBuffer &track, float quality, const char *title);

struct DecodedTrack
{
    int channels = 0;
    long rate = 0;                // frames per second
    std::vector<int16_t> samples; // interleaved
};

// Decodes a whole file to 16-bit samples, as the game's mixer would.
bool readOggVorbis(const char *path, DecodedTrack &decoded);

#endif
