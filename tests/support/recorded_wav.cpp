/*
 * Reads a WAV file into samples of its first channel and measures how loud they are. readRecording
 * walks the chunks, taking the sample layout from "fmt " and stopping at "data"; windowRms turns
 * the samples into one loudness per tenth of a second, and median picks a typical value from such
 * a list.
 */
#include "recorded_wav.h"

#include "temp_dir.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

Recording readRecording(const std::string& file)
{
    Recording rec;
    const std::string bytes = readFile(file);
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0)
        return rec;
    // The chunks begin after "RIFF", the 4-byte size and "WAVE".
    size_t pos = 12;
    int channels = 0, bits = 0, format = 0;
    while (pos + 8 <= bytes.size())
    {
        const std::string id = bytes.substr(pos, 4);
        uint32_t size;
        std::memcpy(&size, bytes.data() + pos + 4, 4);
        pos += 8;
        if (id == "fmt ")
        {
            uint16_t value;
            std::memcpy(&value, bytes.data() + pos, 2);
            format = value;
            std::memcpy(&value, bytes.data() + pos + 2, 2);
            channels = value;
            std::memcpy(&rec.rate, bytes.data() + pos + 4, 4);
            std::memcpy(&value, bytes.data() + pos + 14, 2);
            bits = value;
            if (format == 0xFFFE && size >= 26) // extensible: the sub-format decides
            {
                std::memcpy(&value, bytes.data() + pos + 24, 2);
                format = value;
            }
        }
        else if (id == "data")
            break;
        // Chunks are padded to an even length: one of 27 bytes takes up 28.
        pos += size + (size & 1);
    }
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes. It stays 0 if no "fmt " chunk came before the
    // data.
    const size_t frame = static_cast<size_t>(channels) * bits / 8;
    if (frame == 0)
        return rec;
    // Runs to the end of the file, not to the size in the chunk. Stepping by a whole frame while
    // reading one value leaves out the other channels.
    for (size_t at = pos; at + frame <= bytes.size(); at += frame)
    {
        if (format == 3 && bits == 32)
        {
            float value;
            std::memcpy(&value, bytes.data() + at, 4);
            rec.samples.push_back(value);
        }
        else if (bits == 16)
        {
            int16_t value;
            std::memcpy(&value, bytes.data() + at, 2);
            rec.samples.push_back(value / 32768.0f);
        }
        else if (bits == 8)
            rec.samples.push_back((static_cast<unsigned char>(bytes[at]) - 128) / 128.0f);
    }
    return rec;
}

std::vector<float> windowRms(const Recording& rec)
{
    std::vector<float> rms;
    // At 44100 Hz a window is 4410 samples; a shorter rest at the end is dropped.
    const size_t window = rec.rate / 10;
    for (size_t start = 0; window > 0 && start + window <= rec.samples.size(); start += window)
    {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i)
            sum += rec.samples[i] * rec.samples[i];
        rms.push_back(static_cast<float>(std::sqrt(sum / window)));
    }
    return rms;
}


float median(std::vector<float> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // An even count gives the upper of the two middle values: 1, 2, 3, 4 gives 3.
    return values[values.size() / 2];
}
