/*
 * Builds a WAV file in memory, writing each number low byte first whatever the host's byte order,
 * and hands the finished bytes to writeAssetFile.
 */
#include "wav_writer.h"

#include "asset_file.h"

#include <cmath>
#include <cstdint>

namespace
{
void put16(std::string& out, uint16_t v)
{
    out += char(v & 0xff);
    out += char(v >> 8);
}

void put32(std::string& out, uint32_t v)
{
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}
} // namespace

std::string encodeWav(const std::vector<float>& samples, int rate)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own eight bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data header make 36.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float s : samples)
        put16(out, uint16_t(int16_t(std::lround(s * 32000.0f))));
    return out;
}

bool writeWav(const std::string& path, const std::vector<float>& samples, int rate)
{
    return writeAssetFile(path, encodeWav(samples, rate));
}
