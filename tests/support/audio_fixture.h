#pragma once
// Hears what OpenAL really mixed: OpenAL Soft's "wave" backend writes the
// output of the default device into a WAV file, which tests read while it grows.
//
// OpenAL Soft reads its configuration once per process, at the first OpenAL
// call, and Sounds keeps its device for the whole run; so there is one
// recording per test executable, and every audio test calls
// AudioRecording::instance() before anything touches OpenAL. The wave backend
// mixes in real time, so a test waits until the recording has reached the
// frames it wants to check.
#include "temp_dir.h"

#include <functional>
#include <string>
#include <vector>

class AudioRecording
{
public:
    static const int kRate = 44100;
    static const int kChannels = 2; // 16-bit stereo

    static AudioRecording& instance();
    // The recording another process makes into wavFile (its OpenAL configured
    // by writeOpenAlConfig with the wave driver).
    explicit AudioRecording(const std::string& wavFile);

    const std::string& file() const { return wav; }
    long frames() const; // recorded so far
    // Waits until at least `count` frames are recorded; false after the timeout.
    bool waitForFrames(long count, double timeoutSeconds = 10) const;
    // Frames [first, first + count) with both channels averaged, in -1..1.
    std::vector<float> readMix(long first, long count) const;
    // The same frames, each channel on its own.
    struct Stereo
    {
        std::vector<float> left, right;
    };
    Stereo readStereo(long first, long count) const;

private:
    AudioRecording();
    long dataOffset() const;

    TempDir dir;
    std::string wav;
    mutable long offset = -1;
};

// An OpenAL Soft configuration with the given driver list, recording (for the
// wave driver) into wavFile, written to path.
void writeOpenAlConfig(const std::string& path, const std::string& drivers,
                       const std::string& wavFile);

// Root mean square of samples[first, first + count).
double rms(const std::vector<float>& samples, size_t first, size_t count);

// Loudness of each 10 ms of the samples (at the recording's rate).
std::vector<double> soundEnvelope(const std::vector<float>& samples);
// Where the sound suddenly grows to twice what the 60 ms before it held at
// their quietest, in seconds from the start, at least 150 ms apart. The wind
// swells far more slowly than that; a step or a shot is heard at once.
std::vector<double> soundOnsets(const std::vector<float>& samples);

// Where `pattern` best matches inside `signal` (searching every lag), and the
// normalised correlation there (1 = the same shape, at any loudness).
struct Match
{
    long lag = -1;
    double correlation = 0;
};
Match findPattern(const std::vector<float>& signal, const std::vector<float>& pattern);

// Runs one test of this executable in a child process with the given
// environment additions; returns its exit status and what it printed.
struct ChildRun
{
    int status = -1;
    std::string output;
};
ChildRun runChildTest(const std::string& filter,
                      const std::vector<std::pair<std::string, std::string>>& environment);

// What an action printed to standard output.
std::string printedBy(const std::function<void()>& action);
// How often a part occurs in a text.
size_t countOf(const std::string& text, const std::string& part);
