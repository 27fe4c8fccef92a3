/*
 * Captures what OpenAL Soft mixes by having it write a WAV file, and turns parts of that file into
 * numbers the tests can check. The recording must be created before OpenAL reads its
 * configuration, because its constructor points ALSOFT_CONF at the wave backend. Tests then wait
 * for enough frames, read a stretch as floats and pass it to the functions for level, onsets or
 * pattern search. Apart from that, single tests can be run in a child process with another
 * environment, and printed text can be captured and counted.
 */
#include "audio_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// Two bytes for each channel's 16-bit sample, in line with the sample type set in the
// configuration.
const int kFrameBytes = AudioRecording::kChannels * 2;
}

void writeOpenAlConfig(const std::string& path, const std::string& drivers,
                       const std::string& wavFile)
{
    // Plain 16-bit stereo at a fixed rate, and nothing that colours the mix
    // (dither, limiter, HRTF), so recorded samples compare with the originals.
    writeFile(path, "[general]\n"
                    "drivers=" + drivers + "\n"
                    "channels=stereo\n"
                    "sample-type=int16\n"
                    "frequency=44100\n"
                    "period_size=512\n"
                    "stereo-mode=speakers\n"
                    "hrtf=false\n"
                    "dither=false\n"
                    "output-limiter=false\n"
                    "[wave]\n"
                    "file=" + wavFile + "\n");
}

// Created on the first call and shared by the whole process, since the environment and the output
// file are process-wide too.
AudioRecording& AudioRecording::instance()
{
    static AudioRecording recording;
    return recording;
}

AudioRecording::AudioRecording()
{
    wav = dir.file("recording.wav");
    const std::string config = dir.file("alsoft.conf");
    writeOpenAlConfig(config, "wave", wav);
    setenv("ALSOFT_CONF", config.c_str(), 1);
}

// For a recording made elsewhere: it only reads the given file and leaves the environment alone.
AudioRecording::AudioRecording(const std::string& wavFile) : wav(wavFile) {}

// Remembers the position once it is found. Until then it stays negative and each call looks again,
// as the header may not be on disk yet.
long AudioRecording::dataOffset() const
{
    if (offset >= 0)
        return offset;
    // The header is written when the device opens; its sizes are only filled
    // in when it closes, so find the data chunk by its id.
    const std::string head = readFile(wav).substr(0, 256);
    // The search starts behind the 12 bytes of "RIFF", size and "WAVE". The samples follow the
    // chunk's id and its 4-byte size: an id at 36 puts them at 44.
    const size_t at = head.find("data", 12);
    if (at != std::string::npos)
        offset = long(at + 8);
    return offset;
}

long AudioRecording::frames() const
{
    // Opened at the end, so the position is the file's present size even while it is still being
    // written.
    std::ifstream in(wav, std::ios::binary | std::ios::ate);
    const long begin = dataOffset();
    if (!in || begin < 0)
        return 0;
    // The division drops a frame of which only some bytes have arrived.
    return (long(in.tellg()) - begin) / kFrameBytes;
}

bool AudioRecording::waitForFrames(long count, double timeoutSeconds) const
{
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // The count is tested before the clock, so frames already there are a success even with a
    // timeout of 0.
    while (frames() < count)
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Returns fewer frames than asked for when the file ends early, and none without a data chunk.
AudioRecording::Stereo AudioRecording::readStereo(long first, long count) const
{
    Stereo frames;
    std::ifstream in(wav, std::ios::binary);
    if (!in || dataOffset() < 0 || count <= 0)
        return frames;
    std::vector<unsigned char> bytes(size_t(count) * kFrameBytes);
    in.seekg(dataOffset() + first * kFrameBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // A read that hits the end of the file still reports how many bytes it got, and only whole
    // frames are used.
    const size_t got = size_t(in.gcount()) / kFrameBytes;
    frames.left.resize(got);
    frames.right.resize(got);
    for (size_t i = 0; i < got; ++i)
    {
        const unsigned char* p = &bytes[i * kFrameBytes];
        // The bytes are little-endian, and the cast brings back the sign: 0x00 0xC0 is 0xC000, or
        // -16384, which gives -0.5.
        frames.left[i] = float(int16_t(p[0] | p[1] << 8)) / 32768.0f;
        frames.right[i] = float(int16_t(p[2] | p[3] << 8)) / 32768.0f;
    }
    return frames;
}

// The mean of both sides, so a sound on one side alone comes out at half its level.
std::vector<float> AudioRecording::readMix(long first, long count) const
{
    const Stereo frames = readStereo(first, count);
    std::vector<float> mix(frames.left.size());
    for (size_t i = 0; i < mix.size(); ++i)
        mix[i] = (frames.left[i] + frames.right[i]) / 2.0f;
    return mix;
}

double rms(const std::vector<float>& samples, size_t first, size_t count)
{
    double sum = 0;
    // The range is cut at the end of the samples; one that is empty or starts beyond them has
    // level 0.
    const size_t end = std::min(samples.size(), first + count);
    for (size_t i = first; i < end; ++i)
        sum += double(samples[i]) * samples[i];
    return end > first ? std::sqrt(sum / double(end - first)) : 0;
}

std::vector<double> soundEnvelope(const std::vector<float>& samples)
{
    // A hundredth of a second for each level, so index 25 is 0.25 s; an incomplete window at the
    // end is left out.
    const size_t window = AudioRecording::kRate / 100;
    std::vector<double> levels;
    for (size_t at = 0; at + window <= samples.size(); at += window)
        levels.push_back(rms(samples, at, window));
    return levels;
}

std::vector<double> soundOnsets(const std::vector<float>& samples)
{
    const std::vector<double> levels = soundEnvelope(samples);
    std::vector<double> found;
    // Starts at 6 because a level is compared with the six before it, so no onset is found in the
    // first 60 ms.
    for (size_t k = 6; k < levels.size(); ++k)
    {
        const double quietest = *std::min_element(levels.begin() + long(k) - 6, levels.begin() + long(k));
        const double t = double(k) / 100.0;
        // Louder than twice the quietest recent level counts as a start. The gap of 0.15 s keeps
        // one rising sound from being counted several times.
        if (levels[k] > 2.0 * quietest && (found.empty() || t - found.back() >= 0.15))
            found.push_back(t);
    }
    return found;
}

// Tries every position and divides by the energy of both sides, so a quieter copy of the pattern
// still matches with a correlation of 1.
Match findPattern(const std::vector<float>& signal, const std::vector<float>& pattern)
{
    Match best;
    double patternEnergy = 0;
    for (float p : pattern)
        patternEnergy += double(p) * p;
    if (pattern.empty() || signal.size() < pattern.size() || patternEnergy == 0)
        return best;
    for (size_t lag = 0; lag + pattern.size() <= signal.size(); ++lag)
    {
        double dot = 0, energy = 0;
        for (size_t i = 0; i < pattern.size(); ++i)
        {
            dot += double(signal[lag + i]) * pattern[i];
            energy += double(signal[lag + i]) * signal[lag + i];
        }
        // A silent stretch would lead to a division by zero.
        if (energy == 0)
            continue;
        const double correlation = dot / std::sqrt(energy * patternEnergy);
        // Of equally good matches the earliest is kept.
        if (correlation > best.correlation)
        {
            best.correlation = correlation;
            best.lag = long(lag);
        }
    }
    return best;
}

ChildRun runChildTest(const std::string& filter,
                      const std::vector<std::pair<std::string, std::string>>& environment)
{
    ChildRun run;
    // Everything the child needs is built before the fork: only exec-safe
    // calls may follow it, as the parent may be running OpenAL's mixer thread.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
    {
        bool replaced = false;
        // The equals sign is part of the comparison, so replacing HOME does not also remove a
        // variable such as HOMEPAGE.
        for (const auto& variable : environment)
            replaced = replaced || std::strncmp(*entry, (variable.first + "=").c_str(),
                                                variable.first.size() + 1) == 0;
        if (!replaced)
            variables.push_back(*entry);
    }
    for (const auto& variable : environment)
        variables.push_back(variable.first + "=" + variable.second);
    std::vector<char*> envp;
    // These pointers lead into the strings, so the list of variables must not change from here
    // until execve.
    for (std::string& variable : variables)
        envp.push_back(&variable[0]);
    envp.push_back(nullptr);
    std::string filterFlag = "--gtest_filter=" + filter;
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    // Our own path as the kernel reports it, not "/proc/self/exe" itself,
    // which names the tool's binary when the tests run under valgrind.
    char self[4096] = {};
    // readlink adds no terminator; the zeroed buffer and the byte held back provide it.
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return run;
    std::string name = "child";
    char* argv[] = {&name[0], &filterFlag[0], &alsoDisabled[0], nullptr};

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execve(self, argv, envp.data());
        // Reached only if execve failed. _exit skips the exit handlers and buffers inherited from
        // the parent.
        _exit(127);
    }
    // While the parent holds the write end open, the loop below would never see the end of the
    // output.
    close(pipeEnds[1]);
    char chunk[4096];
    ssize_t got;
    // Read to the end before waiting: a child that fills the pipe would block, and the parent
    // would wait for it forever.
    while ((got = read(pipeEnds[0], chunk, sizeof chunk)) > 0)
        run.output.append(chunk, size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    // A failed fork or a child ended by a signal leaves the status at its initial value.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

std::string printedBy(const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    // Pushes out text still in the C buffer, so it belongs to the captured output.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Moves on by one character, so overlapping matches count: "aa" is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
