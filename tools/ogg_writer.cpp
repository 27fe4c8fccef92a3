#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>

namespace
{
// Any fixed number will do; a random one would change the file on every run.
const int kStreamSerial = 0x534b4152;
const int kBlockFrames = 4096;

bool writePage(FILE* out, const ogg_page& page)
{
    return std::fwrite(page.header, 1, page.header_len, out) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, out) == size_t(page.body_len);
}

// Hands frames to the encoder block by block and writes every page it yields.
class Encoder
{
public:
    Encoder(FILE* out, int channels) : out(out), channels(channels) {}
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
        while (ogg_stream_flush(&os, &page) != 0)
            if (!writePage(out, page))
                return false;
        return true;
    }

    bool write(const float* samples, int frames)
    {
        float** buffer = vorbis_analysis_buffer(&vd, frames);
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = samples[i * channels + c];
        vorbis_analysis_wrote(&vd, frames);
        return drain();
    }

    bool finish()
    {
        vorbis_analysis_wrote(&vd, 0);
        if (!drain())
            return false;
        ogg_page page;
        while (ogg_stream_flush(&os, &page) != 0)
            if (!writePage(out, page))
                return false;
        return true;
    }

private:
    bool drain()
    {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0)
            {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0)
                    if (!writePage(out, page))
                        return false;
            }
        }
        return true;
    }

    FILE* out;
    int channels;
    bool started = false;
    ogg_stream_state os;
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
};

bool encode(FILE* out, const std::vector<float>& samples, int channels, int rate, float quality)
{
    Encoder encoder(out, channels);
    if (!encoder.start(rate, quality))
        return false;
    const int frames = int(samples.size() / channels);
    for (int first = 0; first < frames; first += kBlockFrames)
    {
        const int count = frames - first < kBlockFrames ? frames - first : kBlockFrames;
        if (!encoder.write(samples.data() + size_t(first) * channels, count))
            return false;
    }
    return encoder.finish();
}
} // namespace

bool writeOggVorbis(const std::string& path, const std::vector<float>& samples, int channels,
                    int rate, float quality)
{
    const std::string temporary = path + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out)
    {
        std::printf("Cannot write %s\n", temporary.c_str());
        return false;
    }
    bool ok = channels > 0 && encode(out, samples, channels, rate, quality);
    ok = std::fflush(out) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    std::printf("Cannot write the Ogg Vorbis file %s\n", path.c_str());
    return false;
}
