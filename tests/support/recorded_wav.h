#pragma once
// What a game process recorded through OpenAL Soft's wave backend, read back
// from its WAV file, and the loudness of it over time.
#include <string>
#include <vector>

// Mono samples of a recorded WAV file, whatever its sample type. The size in
// the header is not trusted: a device still open at exit leaves it unwritten.
struct Recording
{
    int rate = 0;
    std::vector<float> samples; // first channel only, -1..1
};

Recording readRecording(const std::string& file);
// Loudness of each tenth of a second.
std::vector<float> windowRms(const Recording& rec);
float median(std::vector<float> values);
