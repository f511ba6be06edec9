// Ogg Vorbis in and out for the music generator.
#include "tools/music/vorbis_file.h"

#include <algorithm>
#include <cstdio>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace
{

constexpr int trackChannels = 2;
constexpr int encodeChunk = 1024;          // frames handed to the encoder at once
constexpr long streamSerial = 0x5A4F5256;  // any fixed value keeps runs identical
constexpr int decodeChunk = 16384;         // bytes asked of the decoder at once

struct Encoder
{
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    FILE *file;
    bool failed;
};

void writePage(Encoder &encoder, const ogg_page &page)
{
    if (fwrite(page.header, 1, page.header_len, encoder.file) != static_cast<size_t>(page.header_len) ||
        fwrite(page.body, 1, page.body_len, encoder.file) != static_cast<size_t>(page.body_len))
        encoder.failed = true;
}

// Moves every block the encoder has ready into pages on disk.
void drainEncoder(Encoder &encoder)
{
    ogg_packet packet;
    ogg_page page;

    while (vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1)
    {
        vorbis_analysis(&encoder.block, nullptr);
        vorbis_bitrate_addblock(&encoder.block);
        while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet))
        {
            ogg_stream_packetin(&encoder.stream, &packet);
            while (ogg_stream_pageout(&encoder.stream, &page))
                writePage(encoder, page);
        }
    }
}

void writeHeaders(Encoder &encoder)
{
    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    ogg_page page;

    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&encoder.stream, &identification);
    ogg_stream_packetin(&encoder.stream, &comments);
    ogg_stream_packetin(&encoder.stream, &codebooks);
    // Audio must start on a fresh page, so the headers are flushed now.
    while (ogg_stream_flush(&encoder.stream, &page))
        writePage(encoder, page);
}

} // namespace

bool writeOggVorbis(const char *path, const StereoBuffer &track, float quality, const char *title)
{
    const int64_t frames = static_cast<int64_t>(track.left.size());
    Encoder encoder{};

    vorbis_info_init(&encoder.info);
    if (vorbis_encode_init_vbr(&encoder.info, trackChannels, sampleRate, quality) != 0)
    {
        vorbis_info_clear(&encoder.info);
        return false;
    }
    encoder.file = fopen(path, "wb");
    if (!encoder.file)
    {
        vorbis_info_clear(&encoder.info);
        return false;
    }
    vorbis_comment_init(&encoder.comment);
    vorbis_comment_add_tag(&encoder.comment, "TITLE", title);
    vorbis_comment_add_tag(&encoder.comment, "ARTIST", "Zorvo");
    vorbis_analysis_init(&encoder.dsp, &encoder.info);
    vorbis_block_init(&encoder.dsp, &encoder.block);
    ogg_stream_init(&encoder.stream, streamSerial);
    writeHeaders(encoder);

    for (int64_t first = 0; first < frames; first += encodeChunk)
    {
        int count = static_cast<int>(std::min<int64_t>(encodeChunk, frames - first));
        float **channels = vorbis_analysis_buffer(&encoder.dsp, count);

        for (int i = 0; i < count; i++)
        {
            channels[0][i] = track.left[first + i];
            channels[1][i] = track.right[first + i];
        }
        vorbis_analysis_wrote(&encoder.dsp, count);
        drainEncoder(encoder);
    }
    // Zero frames mark the end of the stream; the last page carries the exact
    // length, so the decoder returns as many frames as went in.
    vorbis_analysis_wrote(&encoder.dsp, 0);
    drainEncoder(encoder);

    ogg_stream_clear(&encoder.stream);
    vorbis_block_clear(&encoder.block);
    vorbis_dsp_clear(&encoder.dsp);
    vorbis_comment_clear(&encoder.comment);
    vorbis_info_clear(&encoder.info);
    if (fclose(encoder.file) != 0)
        encoder.failed = true;
    return !encoder.failed;
}

bool readOggVorbis(const char *path, DecodedTrack &decoded)
{
    OggVorbis_File file;

    if (ov_fopen(path, &file) != 0)
        return false;
    vorbis_info *info = ov_info(&file, -1);
    decoded.channels = info->channels;
    decoded.rate = info->rate;
    decoded.samples.clear();

    std::vector<char> chunk(decodeChunk);
    const uint16_t probe = 1;
    int bigEndian = *reinterpret_cast<const uint8_t *>(&probe) == 0;
    int section = 0;
    long got;
    // 16-bit signed in the host's order: the same request SDL_mixer makes.
    while ((got = ov_read(&file, chunk.data(), decodeChunk, bigEndian, 2, 1, &section)) > 0)
    {
        const int16_t *samples = reinterpret_cast<const int16_t *>(chunk.data());

        decoded.samples.insert(decoded.samples.end(), samples, samples + got / 2);
    }
    ov_clear(&file);
    return got == 0;
}
