/*
 * Encodes interleaved float samples to Ogg Vorbis in memory, then hands the finished bytes to
 * writeAssetFile. Samples enter the analysis buffer, come back as blocks, become packets and leave
 * as pages appended to one string. The encoder's calls must run in the order start, write for each
 * block, finish. A failed encode returns before anything is written to disk.
 */
#include "ogg_writer.h"

#include "asset_file.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>

namespace
{
// Any fixed number will do; a random one would change the file on every run.
const int kStreamSerial = 0x534b4152;
const int kBlockFrames = 4096;

// Copies the page at once, because its pointers refer to memory owned by the ogg stream and reused
// by later calls on it.
void appendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

// Hands frames to the encoder block by block and keeps every page it yields.
class Encoder
{
public:
    Encoder(std::string& out, int channels) : out(out), channels(channels) {}
    ~Encoder()
    {
        if (!started)
            return;
        ogg_stream_clear(&os);
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }

    bool start(int rate, float quality)
    {
        vorbis_info_init(&vi);
        vorbis_comment_init(&vc);
        started = true;
        // Fails when libvorbisenc has no mode for this mix of channels, rate and quality.
        if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0)
            return false;
        vorbis_comment_add_tag(&vc, "TITLE", "Skarrow");
        vorbis_analysis_init(&vd, &vi);
        vorbis_block_init(&vd, &vb);
        ogg_stream_init(&os, kStreamSerial);

        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
        ogg_stream_packetin(&os, &header);
        ogg_stream_packetin(&os, &comments);
        ogg_stream_packetin(&os, &codebooks);
        ogg_page page;
        // Flushing, unlike pageout, emits pages that are not yet full. It puts the three headers
        // on pages of their own, so the audio starts on a fresh page as the Vorbis mapping for Ogg
        // requires.
        while (ogg_stream_flush(&os, &page) != 0)
            appendPage(out, page);
        return true;
    }

    void write(const float* samples, int frames)
    {
        float** buffer = vorbis_analysis_buffer(&vd, frames);
        // Vorbis wants one array per channel, so the frames are split up: in stereo, frame 3 of
        // channel 1 comes from samples[7].
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = samples[i * channels + c];
        vorbis_analysis_wrote(&vd, frames);
        drain();
    }

    void finish()
    {
        // Zero frames tells the encoder that the input has ended, so drain can fetch the last
        // blocks. No write may follow.
        vorbis_analysis_wrote(&vd, 0);
        drain();
        ogg_page page;
        while (ogg_stream_flush(&os, &page) != 0)
            appendPage(out, page);
    }

private:
    void drain()
    {
        ogg_packet packet;
        ogg_page page;
        // Runs until the encoder needs more input, so a call may yield no block at all; what is
        // left waits for the next write or for finish.
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0)
            {
                ogg_stream_packetin(&os, &packet);
                // Takes only pages that are full; the remainder stays in the stream until finish
                // flushes it.
                while (ogg_stream_pageout(&os, &page) != 0)
                    appendPage(out, page);
            }
        }
    }

    std::string& out;
    int channels;
    bool started = false;
    ogg_stream_state os;
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
};

bool encode(std::string& out, const std::vector<float>& samples, int channels, int rate, float quality)
{
    Encoder encoder(out, channels);
    if (!encoder.start(rate, quality))
        return false;
    // Counts whole frames, so a trailing partial frame is dropped: 7 stereo samples give 3 frames.
    const int frames = int(samples.size() / channels);
    for (int first = 0; first < frames; first += kBlockFrames)
    {
        // The last block may be short: 10000 frames go in as 4096, 4096 and 1808. The count is
        // never 0 here, which would end the stream early.
        const int count = frames - first < kBlockFrames ? frames - first : kBlockFrames;
        encoder.write(samples.data() + size_t(first) * channels, count);
    }
    encoder.finish();
    return true;
}
} // namespace

bool writeOggVorbis(const std::string& path, const std::vector<float>& samples, int channels,
                    int rate, float quality)
{
    // The whole stream is built in memory (the music is a few hundred KB) and
    // then written in one go.
    std::string bytes;
    // The channel count is tested first because encode divides by it.
    if (channels <= 0 || !encode(bytes, samples, channels, rate, quality))
    {
        std::printf("Could not encode the Ogg Vorbis file %s\n", path.c_str());
        return false;
    }
    return writeAssetFile(path, bytes);
}
