// The music stream, checked through what OpenAL Soft really mixed into its
// wave-backend recording, and the music file the asset tool makes.
#include "audio/music.h"
#include "audio/sound.h"
#include "audio_fixture.h"
#include "generators.h"
#include "ogg_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <dirent.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <functional>
#include <thread>

namespace
{
const int kRate = AudioRecording::kRate;

int openFiles()
{
    int count = 0;
    if (DIR* fds = opendir("/proc/self/fd"))
    {
        while (readdir(fds))
            ++count;
        closedir(fds);
    }
    return count;
}

// A mono sine of 441 Hz: exactly 100 frames a cycle, so any whole number of
// hundredths of a second loops without a step at the joint.
// With hiss added, the file takes many Ogg pages instead of a few.
std::string writeTone(const TempDir& dir, const char* name, double seconds, float hiss = 0)
{
    std::vector<float> samples(size_t(std::lround(seconds * kRate)));
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const float noise = float((uint32_t(i) * 2654435761u) >> 16 & 1023) / 1023.0f - 0.5f;
        samples[i] = float(0.5 * std::sin(2 * M_PI * double(i) / 100.0)) + hiss * noise;
    }
    const std::string path = dir.file(name);
    EXPECT_TRUE(writeOggVorbis(path, samples, 1, kRate, 0.6f));
    return path;
}

// Calls update once per 10 ms "frame" for the given time, as the game's loop
// would; stops early when the stream ends. Returns what it printed.
std::string runFrames(OggStream& music, double seconds, bool* ended = nullptr)
{
    return printedBy([&] {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            if (!music.update() && ended)
            {
                *ended = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

long firstSound(const std::vector<float>& heard)
{
    for (size_t i = 0; i < heard.size(); ++i)
        if (std::fabs(heard[i]) > 0.02f)
            return long(i);
    return -1;
}

class MusicTest : public testing::Test
{
protected:
    // The recording is set up before anything touches OpenAL, so the process
    // records into our file; the device is open before a test counts files.
    void SetUp() override
    {
        AudioRecording::instance();
        Sounds::initialise();
    }

    TempDir dir;
};
} // namespace

TEST_F(MusicTest, LoopingStreamPlaysOnAcrossItsEndWithoutGapOrReopening)
{
    struct Case
    {
        const char* name;
        double seconds;
    };
    // Longer than the two buffers, and shorter than one (it must rewind many
    // times inside a single fill).
    const Case cases[] = {{"one second", 1.0}, {"50 ms", 0.05}};
    AudioRecording& recording = AudioRecording::instance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = writeTone(dir, "tone.ogg", c.seconds);
        OggStream* music = new OggStream();
        const long mark = recording.frames();
        std::string printed = printedBy([&] { EXPECT_TRUE(music->play(path.c_str(), true)); });
        printed += runFrames(*music, 2.6);
        EXPECT_EQ(countOf(printed, "Opening stream"), 1u) << printed;
        EXPECT_EQ(countOf(printed, "Music end"), 0u) << printed;

        ASSERT_TRUE(recording.waitForFrames(mark + long(2.6 * kRate)));
        const std::vector<float> heard = recording.readMix(mark, long(2.6 * kRate));
        const long onset = firstSound(heard);
        ASSERT_GE(onset, 0) << "nothing was heard";
        ASSERT_LT(onset, kRate / 2);
        // Two seconds from just after the start: across the joints of the long
        // tone twice, of the short one forty times.
        const size_t from = size_t(onset + kRate / 20), length = size_t(2 * kRate);
        ASSERT_LE(from + length, heard.size());
        const double level = rms(heard, from, length);
        ASSERT_GT(level, 0.05);
        for (size_t at = from; at < from + length; at += kRate / 100)
            ASSERT_NEAR(rms(heard, at, kRate / 100), level, 0.2 * level)
                << "a gap or a jump " << double(at - onset) / kRate << " s after the start";
        // A click is a step far steeper than the sine ever takes.
        const double steepest = level * std::sqrt(2.0) * 2 * M_PI / 100;
        for (size_t i = from + 1; i < from + length; ++i)
            ASSERT_LT(std::fabs(heard[i] - heard[i - 1]), 3 * steepest)
                << "a click " << double(i - onset) / kRate << " s after the start";
        delete music;
    }
}

TEST_F(MusicTest, StreamWithoutLoopEndsWithMusicEnd)
{
    const std::string path = writeTone(dir, "short.ogg", 0.3);
    OggStream music;
    EXPECT_EQ(printedBy([&] { EXPECT_TRUE(music.play(path.c_str(), false)); }),
              "Opening stream " + path + " - success\n");
    bool ended = false;
    const std::string printed = runFrames(music, 3, &ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(printed, "Music end\n");
    EXPECT_FALSE(music.playing);
    EXPECT_EQ(music.source, 0u);
    EXPECT_EQ(printedBy([&] { EXPECT_FALSE(music.update()); }), "");
}

TEST_F(MusicTest, UnplayableFilesSayWhyAndLeaveNothingOpen)
{
    struct Case
    {
        const char* name;
        std::string path;
        const char* message;
    };
    const std::string text = dir.file("notes.ogg");
    writeFile(text, "this is not Ogg Vorbis, just some words long enough to be looked at");
    const std::string empty = dir.file("empty.ogg");
    ASSERT_TRUE(writeOggVorbis(empty, {}, 1, kRate, 0.5f));
    const Case cases[] = {
        {"missing", dir.file("missing.ogg"), "Failed to open file "},
        {"not Ogg Vorbis", text, "Invalid file "},
        {"valid but without samples", empty, "Invalid file "},
    };
    for (const Case& c : cases)
    {
        for (bool loop : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (loop ? ", looping" : ""));
            const int before = openFiles();
            OggStream music;
            EXPECT_EQ(printedBy([&] { EXPECT_FALSE(music.play(c.path.c_str(), loop)); }),
                      "Opening stream " + c.path + " - " + c.message + c.path + "\n");
            EXPECT_EQ(printedBy([&] { EXPECT_FALSE(music.update()); }), "");
            EXPECT_FALSE(music.playing);
            EXPECT_EQ(music.source, 0u);
            EXPECT_EQ(openFiles(), before);
        }
    }
    OggStream unnamed;
    EXPECT_EQ(printedBy([&] { EXPECT_FALSE(unnamed.play(nullptr, true)); }), "");
}

TEST_F(MusicTest, VolumeScalesTheLevelAtOnceAndCarriesToTheNextPlay)
{
    const std::string path = writeTone(dir, "steady.ogg", 1.0);
    AudioRecording& recording = AudioRecording::instance();
    OggStream music;
    // The level of a window that starts a little after `mark`, once the
    // mixer has caught up with the change.
    auto levelAfter = [&](long mark) {
        const long from = mark + kRate / 5, length = kRate / 2;
        EXPECT_TRUE(recording.waitForFrames(from + length));
        return rms(recording.readMix(from, length), 0, size_t(length));
    };

    // The caller's string may change after play: the stream keeps its own copy.
    std::string callerName = path;
    const long start = recording.frames();
    printedBy([&] { ASSERT_TRUE(music.play(&callerName[0], true)); });
    std::fill(callerName.begin(), callerName.end(), 'x');
    runFrames(music, 0.8);
    const double full = levelAfter(start);
    ASSERT_GT(full, 0.05);

    const long quieter = recording.frames();
    music.setVolume(0.3f);
    runFrames(music, 0.8);
    EXPECT_NEAR(levelAfter(quieter) / full, 0.3, 0.03);

    // Playing again without a name reopens the remembered file, at the stored volume.
    const long again = recording.frames();
    const std::string printed = printedBy([&] { ASSERT_TRUE(music.play(nullptr, true)); });
    EXPECT_EQ(printed, "Opening stream " + path + " - success\n");
    runFrames(music, 0.8);
    EXPECT_NEAR(levelAfter(again) / full, 0.3, 0.03);
    printedBy([&] { music.stop(); });
}

TEST_F(MusicTest, DamagedStreamReportsTheErrorAndPlaysOnToItsEnd)
{
    const std::string path = writeTone(dir, "damaged.ogg", 2.0, 0.3f);
    std::string bytes = readFile(path);
    // Spoil the body of an audio page in the middle: it fails its checksum,
    // and the decoder reports the hole it leaves.
    const size_t page = bytes.find("OggS", bytes.size() / 2);
    ASSERT_NE(page, std::string::npos);
    ASSERT_LT(page + 160, bytes.size());
    for (size_t i = page + 60; i < page + 160; ++i)
        bytes[i] = char(0x55);
    writeFile(path, bytes);

    OggStream music;
    std::string printed = printedBy([&] { EXPECT_TRUE(music.play(path.c_str(), false)); });
    bool ended = false;
    printed += runFrames(music, 4, &ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(countOf(printed, "Stream Error -3\n"), 1u) << printed;
    EXPECT_EQ(countOf(printed, "Music end\n"), 1u) << printed;
}

TEST_F(MusicTest, LoopingStreamThatCannotRewindIsOpenedAgain)
{
    // A path that opens a pipe cannot seek, so every pass through the music
    // is a new open. The link is pointed at a fresh pipe holding one pass
    // whenever the stream has drained the one before.
    struct PipedFile
    {
        std::string link, bytes;
        int readEnd = -1;

        void refill()
        {
            if (readEnd >= 0)
                close(readEnd);
            int ends[2];
            ASSERT_EQ(pipe(ends), 0);
            ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
            close(ends[1]);
            readEnd = ends[0];
            std::remove(link.c_str());
            ASSERT_EQ(symlink(("/proc/self/fd/" + std::to_string(readEnd)).c_str(), link.c_str()), 0);
        }
        bool drained() const
        {
            int left = 0;
            return ioctl(readEnd, FIONREAD, &left) == 0 && left == 0;
        }
    };
    PipedFile piped{dir.file("pipe.ogg"), readFile(writeTone(dir, "pass.ogg", 0.3))};
    ASSERT_LT(piped.bytes.size(), 65536u) << "one pass must fit in a pipe";
    piped.refill();

    OggStream music;
    std::string printed = printedBy([&] {
        EXPECT_TRUE(music.play(piped.link.c_str(), true));
        for (int frame = 0; frame < 150; ++frame)
        {
            music.update();
            if (piped.drained())
                piped.refill();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    EXPECT_TRUE(music.playing);
    EXPECT_GE(countOf(printed, "Opening stream " + piped.link + " - success\n"), 3u) << printed;
    EXPECT_EQ(countOf(printed, "Music end"), 0u) << printed;
    EXPECT_EQ(countOf(printed, "Error"), 0u) << printed;
    printedBy([&] { music.stop(); });
    close(piped.readEnd);
}

namespace
{
// The whole of an Ogg Vorbis file as interleaved 16-bit samples.
std::vector<short> decode(const std::string& path, int& channels, long& rate)
{
    std::vector<short> samples;
    FILE* file = std::fopen(path.c_str(), "rb");
    OggVorbis_File ogg;
    if (!file || ov_open(file, &ogg, nullptr, 0) < 0)
    {
        if (file)
            std::fclose(file);
        return samples;
    }
    channels = ov_info(&ogg, -1)->channels;
    rate = ov_info(&ogg, -1)->rate;
    char chunk[8192];
    int section = 0;
    long got;
    while ((got = ov_read(&ogg, chunk, sizeof chunk, 0, 2, 1, &section)) > 0)
    {
        const short* words = reinterpret_cast<const short*>(chunk);
        samples.insert(samples.end(), words, words + got / 2);
    }
    ov_clear(&ogg);
    return samples;
}
} // namespace

TEST(MusicAsset, IsAMinuteOfStereoThatLoopsSmoothlyAndIsTheSameEveryRun)
{
    int channels = 0;
    long rate = 0;
    const std::vector<short> music = decode("data/music.ogg", channels, rate);
    ASSERT_EQ(channels, 2);
    ASSERT_GT(rate, 0);
    const size_t frames = music.size() / 2;
    EXPECT_GE(frames, size_t(60 * rate));

    // The step across the joint, end to start, must look like any other
    // step of the piece: no larger than nearly all of them.
    std::vector<int> steps;
    for (size_t i = 2; i < music.size(); ++i)
        steps.push_back(std::abs(music[i] - music[i - 2]));
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 0.999), steps.end());
    const int rareStep = steps[size_t(steps.size() * 0.999)];
    for (int c = 0; c < 2; ++c)
        EXPECT_LE(std::abs(music[size_t(c)] - music[music.size() - 2 + size_t(c)]), rareStep)
            << "channel " << c;
    // Not silence, and not clipped.
    double sum = 0;
    int loudest = 0;
    for (short s : music)
    {
        sum += double(s) * s;
        loudest = std::max(loudest, std::abs(int(s)));
    }
    EXPECT_GT(std::sqrt(sum / double(music.size())), 1000);
    EXPECT_LT(loudest, 32767);

    TempDir dir;
    AssetContext ctx;
    ctx.dir = dir.path();
    ASSERT_TRUE(generateMusic(ctx));
    EXPECT_TRUE(readFile(ctx.path("music.ogg")) == readFile("data/music.ogg"))
        << "the same code must write the same bytes";
}
