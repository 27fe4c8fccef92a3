// Sound effects, checked through what OpenAL Soft really mixed into its
// wave-backend recording, and the WAV reader on files made by sox and by hand.
#include "audio/music.h"
#include "audio/sound.h"
#include "audio_fixture.h"
#include "generators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

namespace
{
// Appends the low 16 bits of v, low byte first as RIFF stores its numbers. Higher bits are masked
// off, so 0xfffe becomes the bytes fe ff.
void put16(std::string& out, uint32_t v)
{
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

// Built from two put16 calls, low half first, so 0x7ffffff0 is written as f0 ff ff 7f.
void put32(std::string& out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Writes the id, the body's size and the body. The id must be four characters long, which is not
// checked here. A body of "abc" gives size 3 but takes four bytes after the header, 12 in all.
std::string chunk(const std::string& id, const std::string& body)
{
    std::string out = id;
    put32(out, uint32_t(body.size()));
    out += body;
    if (body.size() % 2 == 1)
        out += '\0'; // the pad byte, not counted in the size
    return out;
}

// The body of a format chunk; extra bytes follow the 16 standard ones.
std::string formatBody(int tag, int channels, int rate, int bits, const std::string& extra = "")
{
    std::string out;
    put16(out, uint32_t(tag));
    put16(out, uint32_t(channels));
    put32(out, uint32_t(rate));
    // Bytes per second, then bytes per frame: 16-bit mono at 22050 gives 44100 and 2.
    put32(out, uint32_t(rate * channels * bits / 8));
    put16(out, uint32_t(channels * bits / 8));
    put16(out, uint32_t(bits));
    return out + extra;
}

// The size field counts "WAVE" and the chunks but not the eight bytes before it, so riff("") is 12
// bytes long and says 4. Whatever a caller appends to the result afterwards is not counted.
std::string riff(const std::string& chunks)
{
    std::string out = "RIFF";
    put32(out, uint32_t(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

// 16-bit mono samples of a sine.
std::string sine16(int frames, double cyclesPerFrame, double amplitude)
{
    std::string out;
    // Each sample goes through int16_t to uint16_t, so a negative value keeps its two's complement
    // bits on the way into put16. An amplitude of 0.5 peaks near 16384.
    for (int i = 0; i < frames; ++i)
        put16(out, uint32_t(uint16_t(int16_t(
                       std::lround(amplitude * 32767 * std::sin(2 * M_PI * cyclesPerFrame * i))))));
    return out;
}

// A 440 Hz tone at half of full scale. The lengths used here hold whole cycles (0.1 s is 44, 0.3 s
// is 132), so a looped tone has no step at its joint.
std::string toneWav(double seconds)
{
    const int rate = 22050;
    return riff(chunk("fmt ", formatBody(1, 1, rate, 16)) +
                chunk("data", sine16(int(seconds * rate), 440.0 / rate, 0.5)));
}

ALint stateOf(ALuint source)
{
    // Stays 0, which is none of the source states, if OpenAL rejects the query and writes nothing.
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Polls every 10 ms until none of the sources is playing. Sources that were never started count as
// stopped, and an empty list succeeds at once. The states are read before the clock, so there is
// at least one look however short the limit.
bool waitUntilStopped(const std::vector<ALuint>& sources, double seconds = 5)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        bool any = false;
        for (ALuint s : sources)
            any = any || stateOf(s) == AL_PLAYING;
        if (!any)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Tells whether an effect still has its entry in Sounds::sounds. An effect that has merely ended
// can still be listed, because it is a later play that frees it.
bool isListed(SoundId id)
{
    return std::any_of(Sounds::sounds.begin(), Sounds::sounds.end(),
                       [id](const Sound* sound) { return sound->id == id; });
}

// Sounds keeps its pool, its loaded files and its volume in static members, so they outlast a
// single test. That is why tests below wait for old sources to stop, or note the pool's size
// before they count.
class SoundsTest : public testing::Test
{
protected:
    // Before anything touches OpenAL, so the process records into our file.
    void SetUp() override { AudioRecording::instance(); }

    TempDir dir;
};

// The shot the asset tool made, as floats, read straight from its canonical
// 44-byte layout rather than through the reader under test.
std::vector<float> fireSamples()
{
    const std::string bytes = readFile("data/fire.wav");
    std::vector<float> samples;
    // Samples start after the 44 header bytes. Low and high byte are joined and scaled to -1..1:
    // the bytes 00 c0 are -16384 and give -0.5. A lone last byte is dropped, and an unreadable
    // file gives an empty list.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(float(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8)) / 32768);
    return samples;
}
} // namespace

// The first round must upload the file and the second must not, so no earlier test in the same
// process may have played data/fire.wav under this path.
TEST_F(SoundsTest, ShotIsReadOnceAndHeardTwice)
{
    const std::vector<float> shot = fireSamples();
    // The search below cuts the first rate / 20 samples out of the shot, so it must be longer than
    // that.
    ASSERT_GT(shot.size(), 4410u) << "data/fire.wav missing or shorter than 0.1 s";
    AudioRecording& recording = AudioRecording::instance();
    const long rate = AudioRecording::kRate;

    for (int round = 0; round < 2; ++round)
    {
        Sounds::initialise();
        // Taken before the play, so the shot's start lies inside the stretch read back. The extra
        // half second leaves room for the delay before the mixer writes it.
        const long mark = recording.frames();
        SoundId sound = 0;
        const std::string printed =
            printedBy([&] { sound = Sounds::play("data/fire.wav", false, nullptr, nullptr, 1, 1); });
        ASSERT_NE(sound, 0u);
        if (round == 0)
            EXPECT_EQ(printed, "Gen: 0\nSet: 0\n");
        else
            EXPECT_EQ(printed, "") << "the second play must reuse the uploaded buffer";

        ASSERT_TRUE(recording.waitForFrames(mark + long(shot.size()) + rate / 2));
        const std::vector<float> heard = recording.readMix(mark, long(shot.size()) + rate / 2);
        // Find the start of the shot by its first 50 ms, then compare all of it.
        const Match start = findPattern(
            heard, std::vector<float>(shot.begin(), shot.begin() + rate / 20));
        ASSERT_GT(start.correlation, 0.99) << "round " << round;
        // From where the opening matched, a piece of the shot's own length is compared, so the
        // rest of the shot must fit at that same place.
        const std::vector<float> whole(heard.begin() + start.lag, heard.end());
        EXPECT_GT(findPattern(std::vector<float>(whole.begin(), whole.begin() + long(shot.size())),
                              shot)
                      .correlation,
                  0.99);
    }
}

TEST_F(SoundsTest, SourcesAreReusedOldestFirstAndLoopsKeepTheirs)
{
    const std::string tone = dir.file("tone.wav");
    writeFile(tone, toneWav(0.3));
    Sounds::initialise();
    // Effects left over from earlier tests would keep sources busy and make the pool grow beyond
    // what is counted below.
    ASSERT_TRUE(waitUntilStopped({Sounds::sources.begin(), Sounds::sources.end()}));
    const size_t pooled = Sounds::sources.size();

    // The three plays must follow each other well within the tone's 0.3 s, or an early one would
    // end and give its source to a later one.
    SoundId overlapping[3];
    for (SoundId& sound : overlapping)
        ASSERT_NE(sound = Sounds::play(tone.c_str(), false, nullptr, nullptr, 0.3f, 1), 0u);
    std::vector<ALuint> used;
    for (SoundId sound : overlapping)
    {
        EXPECT_EQ(stateOf(Sounds::sourceOf(sound)), AL_PLAYING);
        used.push_back(Sounds::sourceOf(sound));
    }
    // A set drops duplicates, so a size of 3 means that no two effects share a source.
    EXPECT_EQ(std::set<ALuint>(used.begin(), used.end()).size(), 3u);
    // A pool that already held five free sources stays at five; an empty one grows to three.
    EXPECT_EQ(Sounds::sources.size(), std::max<size_t>(pooled, 3)) << "only busy sources add one";

    ASSERT_TRUE(waitUntilStopped(used));
    const SoundId fourth = Sounds::play(tone.c_str(), false, nullptr, nullptr, 0.3f, 1);
    ASSERT_NE(fourth, 0u);
    // With every source free, the one at the front must be picked. It is read after the play, so
    // the play must also leave it at the front.
    EXPECT_EQ(Sounds::sourceOf(fourth), Sounds::sources.front()) << "the oldest free source is reused";
    EXPECT_EQ(Sounds::sources.size(), std::max<size_t>(pooled, 3));
    for (SoundId sound : overlapping)
        EXPECT_FALSE(isListed(sound)) << "finished effects are freed by the next play";

    const SoundId looping = Sounds::play(tone.c_str(), true, nullptr, nullptr, 0.3f, 1);
    ASSERT_NE(looping, 0u);
    // Kept aside because the id stops leading to its source once the effect is freed, and the
    // source is still examined after the stop.
    const ALuint loopSource = Sounds::sourceOf(looping);
    std::this_thread::sleep_for(std::chrono::milliseconds(700)); // two lengths of the tone
    EXPECT_EQ(stateOf(loopSource), AL_PLAYING);
    const SoundId during = Sounds::play(tone.c_str(), false, nullptr, nullptr, 0.3f, 1);
    ASSERT_NE(during, 0u);
    EXPECT_NE(Sounds::sourceOf(during), loopSource);
    EXPECT_TRUE(isListed(looping));

    // Stopping silences the source at once. Whether the entry is gone is checked only after the
    // next play, which does the freeing.
    Sounds::stop(looping);
    EXPECT_NE(stateOf(loopSource), AL_PLAYING);
    const SoundId after = Sounds::play(tone.c_str(), false, nullptr, nullptr, 0.3f, 1);
    ASSERT_NE(after, 0u);
    EXPECT_FALSE(isListed(looping));
    // The 0.3 s tone started before the loop stopped may have ended and been
    // freed by now: its id is still safe to stop.
    Sounds::stop(after);
    Sounds::stop(during);
}

// The player's effects volume multiplies every effect's gain, and a new
// volume reaches the effects already sounding at once; 0 is silence.
TEST_F(SoundsTest, TheEffectsVolumeScalesNewEffectsAndThoseSounding)
{
    const std::string tone = dir.file("tone.wav");
    writeFile(tone, toneWav(0.3));
    AudioRecording& recording = AudioRecording::instance();
    const long rate = AudioRecording::kRate;
    // Loudness of a stretch recorded after the mixer has taken the change.
    auto loudness = [&] {
        // Skips a quarter of a second, then measures the next one. Called at frame 100000 with a
        // rate of 44100, it waits for frame 122050 and reads from 111025.
        const long first = recording.frames() + rate / 4;
        const long count = rate / 4;
        EXPECT_TRUE(recording.waitForFrames(first + count));
        return rms(recording.readMix(first, count), 0, size_t(count));
    };

    // Set before the play, so the first reading shows the volume applied to a new effect. The
    // later changes are made while the same loop sounds, and show it applied to a running one.
    Sounds::setEffectsVolume(0.5f);
    const SoundId loop = Sounds::play(tone.c_str(), true, nullptr, nullptr, 0.8f, 1);
    ASSERT_NE(loop, 0u);
    const double half = loudness();
    Sounds::setEffectsVolume(1.0f);
    const double full = loudness();
    Sounds::setEffectsVolume(0.0f);
    const double none = loudness();
    // Stopped and reset before the assertions, because a failing ASSERT leaves the test at once
    // and the loop and the volume would carry over to later tests.
    Sounds::stop(loop);
    Sounds::setEffectsVolume(1.0f);

    ASSERT_GT(full, 0.05) << "the tone was not heard";
    // The gain of 0.8 is in both readings and cancels out: 0.4 against 0.8 gives 0.5.
    EXPECT_NEAR(half / full, 0.5, 0.05);
    EXPECT_LT(none, full * 0.001);
}

// A caller may keep an id as long as it likes: once its effect has ended and a
// later play has freed it and taken its source, the old id names nothing, and
// stopping it leaves the new effect on that source playing.
TEST_F(SoundsTest, AnIdKeptPastItsEffectStopsNothingElse)
{
    const std::string tone = dir.file("blip.wav");
    writeFile(tone, toneWav(0.1));
    Sounds::initialise();
    ASSERT_TRUE(waitUntilStopped({Sounds::sources.begin(), Sounds::sources.end()}));

    const SoundId first = Sounds::play(tone.c_str(), false, nullptr, nullptr, 0.2f, 1);
    ASSERT_NE(first, 0u);
    const ALuint source = Sounds::sourceOf(first);
    ASSERT_TRUE(waitUntilStopped({source}));
    // The effect has ended but no later play has freed it yet, so this covers an id that still has
    // an entry.
    EXPECT_FALSE(Sounds::playing(first));

    const SoundId loop = Sounds::play(tone.c_str(), true, nullptr, nullptr, 0.2f, 1);
    ASSERT_NE(loop, 0u);
    EXPECT_NE(loop, first);
    // The rest depends on this: only if the loop sits on the old effect's source could stopping
    // the old id silence it.
    ASSERT_EQ(Sounds::sourceOf(loop), source) << "the free source is taken again";
    EXPECT_EQ(Sounds::sourceOf(first), 0u) << "the ended effect was freed";

    Sounds::stop(first);
    EXPECT_TRUE(Sounds::playing(loop));
    EXPECT_EQ(stateOf(source), AL_PLAYING);
    // 0 is what play returns when it fails, so a caller may well hand it back to stop.
    Sounds::stop(0);
    EXPECT_TRUE(Sounds::playing(loop));

    Sounds::stop(loop);
    EXPECT_FALSE(Sounds::playing(loop));
    EXPECT_NE(stateOf(source), AL_PLAYING);
}

TEST_F(SoundsTest, RunningOutOfSourcesSaysSoAndKeepsThePoolClean)
{
    const std::string tone = dir.file("hum.wav");
    writeFile(tone, toneWav(0.1));
    Sounds::initialise();
    // Looping, so none of them frees its source: OpenAL grants a few hundred.
    ASSERT_NE(Sounds::load(tone.c_str()), nullptr);
    std::vector<SoundId> playing;
    std::string printed;
    // The bound only ends the loop if OpenAL keeps granting sources; the check of the message then
    // fails.
    for (int i = 0; i < 2000; ++i)
    {
        SoundId sound = 0;
        // Gain 0 keeps hundreds of loops silent. The text is replaced on each pass, so after the
        // break it holds only what the failing call printed.
        printed = printedBy([&] { sound = Sounds::play(tone.c_str(), true, nullptr, nullptr, 0, 1); });
        if (!sound)
            break;
        playing.push_back(sound);
    }
    EXPECT_EQ(printed, "Failed to play sound " + tone + "\n");
    EXPECT_GT(playing.size(), 16u);
    // A source that could not be generated must not enter the pool as 0, where a later play might
    // pick it.
    EXPECT_EQ(std::count(Sounds::sources.begin(), Sounds::sources.end(), 0u), 0);

    for (SoundId sound : playing)
        Sounds::stop(sound);
    // Measured after the stops, so the next play has to manage with a source already in the pool.
    const size_t pooled = Sounds::sources.size();
    const SoundId again = Sounds::play(tone.c_str(), false, nullptr, nullptr, 0, 1);
    ASSERT_NE(again, 0u) << "stopped sources are free again";
    EXPECT_EQ(Sounds::sources.size(), pooled);
    // The one entry left is the effect just played. The play freed the loops' entries before or
    // while adding its own.
    EXPECT_EQ(Sounds::sounds.size(), 1u) << "the stopped loops were freed";
}

TEST_F(SoundsTest, ListenerChangesOnlyWhatIsGiven)
{
    Sounds::initialise();
    float orientation[6] = {1, 0, 0, 0, 0, 1};
    float velocity[3] = {1, 2, 3};
    // Position is left out here and is the only thing given in the next call. If a null reset
    // anything, the second call would wipe the orientation and velocity set by the first.
    Sounds::listener(nullptr, orientation, velocity);
    float position[3] = {5, 6, 7};
    Sounds::listener(position, nullptr, nullptr);

    float gotPosition[3], gotOrientation[6], gotVelocity[3];
    alGetListenerfv(AL_POSITION, gotPosition);
    alGetListenerfv(AL_ORIENTATION, gotOrientation);
    alGetListenerfv(AL_VELOCITY, gotVelocity);
    // Small whole numbers are exact in a float, so the values can be compared without a tolerance.
    EXPECT_EQ(std::vector<float>(gotPosition, gotPosition + 3),
              std::vector<float>(position, position + 3));
    EXPECT_EQ(std::vector<float>(gotOrientation, gotOrientation + 6),
              std::vector<float>(orientation, orientation + 6));
    EXPECT_EQ(std::vector<float>(gotVelocity, gotVelocity + 3),
              std::vector<float>(velocity, velocity + 3));

    // The listener belongs to the context that later tests share, so it goes back to OpenAL's
    // defaults: at the origin, at rest, looking along -z with y up.
    float origin[3] = {0, 0, 0};
    float forward[6] = {0, 0, -1, 0, 1, 0};
    Sounds::listener(origin, forward, origin);
}

namespace
{
// One file for the reader: make writes it to the given path, and the other fields say what must
// come of it. With a message set, format and size are 0 and not looked at.
struct WavCase
{
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* message; // printed by a file that cannot play; null when it plays
    ALenum format;
    unsigned int size;   // sample bytes the reader must keep
    std::string samples; // when not empty, exactly the bytes it must keep
};

// Lets sox synthesise a 0.1 s sine without an input file; the arguments describe the output, and
// the path's .wav ending selects the type. A failing ASSERT leaves only this helper, so the case
// still runs on and is reported further down.
void sox(const std::string& arguments, const std::string& path)
{
    const std::string command = "sox -n " + arguments + " '" + path + "' synth 0.1 sine 440";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

const std::string kPcm = sine16(200, 0.01, 0.5); // 400 bytes

std::vector<WavCase> wavCases()
{
    std::string extensible; // cbSize, valid bits, channel mask, PCM sub-format GUID
    // The extension says how many bytes follow its own size field: 2 + 4 + 16 = 22.
    put16(extensible, 22);
    put16(extensible, 16);
    put32(extensible, 4);
    // The length is given because the text contains zero bytes, which would otherwise end it
    // early.
    extensible += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 16);
    // The data chunk is added by hand, since chunk() would write its true size. The headers take
    // 12 + 24 + 8 = 44 bytes and filling up to 1024 leaves 980 bytes of samples, which is all the
    // reader may keep.
    std::string huge = riff(chunk("fmt ", formatBody(1, 1, 22050, 16)));
    huge += "data";
    put32(huge, 0x7ffffff0u);
    huge += std::string(1024 - huge.size(), '\x11');

    // The sizes of the sox files are frames times bytes per frame: 800 frames of 16-bit stereo
    // would be 3200 bytes, and the 44100 Hz file has 4410 * 4 = 17640. Their samples stay empty,
    // so only format and size are compared.
    return {
        {"sox 8-bit mono", [](const std::string& p) { sox("-r 8000 -b 8 -c 1 -e unsigned", p); },
         nullptr, AL_FORMAT_MONO8, 800, ""},
        {"sox 8-bit stereo", [](const std::string& p) { sox("-r 8000 -b 8 -c 2 -e unsigned", p); },
         nullptr, AL_FORMAT_STEREO8, 1600, ""},
        {"sox 16-bit mono", [](const std::string& p) { sox("-r 8000 -b 16 -c 1", p); }, nullptr,
         AL_FORMAT_MONO16, 1600, ""},
        {"sox 16-bit stereo", [](const std::string& p) { sox("-r 44100 -b 16 -c 2", p); },
         nullptr, AL_FORMAT_STEREO16, 17640, ""},
        {"sox 24-bit stereo", [](const std::string& p) { sox("-r 8000 -b 24 -c 2", p); },
         "Unsupported bits per sample or number of channels (bits=24 channels=2)", 0, 0, ""},
        {"sox float", [](const std::string& p) { sox("-r 8000 -e floating-point -b 32 -c 1", p); },
         "Not PCM WAV file.", 0, 0, ""},
        {"sox ADPCM", [](const std::string& p) { sox("-r 8000 -e ms-adpcm -c 1", p); },
         "Not PCM WAV file.", 0, 0, ""},
        {"not RIFF", [](const std::string& p) { writeFile(p, "RIFX" + riff("").substr(4)); },
         "Not a RIFF file.", 0, 0, ""},
        {"not WAVE", [](const std::string& p) { writeFile(p, std::string("RIFF\x04\0\0\0AVI ", 12)); },
         "Not a WAVE file.", 0, 0, ""},
        {"empty file", [](const std::string& p) { writeFile(p, ""); }, "Not a RIFF file.", 0, 0,
         ""},
        {"LIST chunk before the data",
         [](const std::string& p) {
             // The inner chunk has an odd body of five bytes and so a pad byte of its own. The
             // reader must step over the whole LIST by its size to reach the data.
             writeFile(p, riff(chunk("fmt ", formatBody(1, 1, 22050, 16)) +
                               chunk("LIST", "INFO" + chunk("ISFT", "sox14")) + chunk("data", kPcm)));
         },
         nullptr, AL_FORMAT_MONO16, 400, kPcm},
        {"18-byte format chunk",
         [](const std::string& p) {
             // Two more bytes in the format chunk: a reader that assumes 16 would look for the
             // next chunk two bytes too early.
             writeFile(p, riff(chunk("fmt ", formatBody(1, 1, 22050, 16, std::string(2, '\0'))) +
                               chunk("data", kPcm)));
         },
         nullptr, AL_FORMAT_MONO16, 400, kPcm},
        {"extensible PCM",
         [extensible](const std::string& p) {
             writeFile(p, riff(chunk("fmt ", formatBody(0xfffe, 1, 22050, 16, extensible)) +
                               chunk("data", kPcm)));
         },
         nullptr, AL_FORMAT_MONO16, 400, kPcm},
        {"odd chunk with pad byte, data last",
         [](const std::string& p) {
             // The junk chunk says 3 but takes 4 bytes. Moving on by 3 would land on the pad byte
             // and miss the data chunk.
             writeFile(p, riff(chunk("fmt ", formatBody(1, 2, 22050, 8)) + chunk("junk", "abc") +
                               chunk("data", kPcm)));
         },
         nullptr, AL_FORMAT_STEREO8, 400, kPcm},
        {"2 GB claimed on a 1 KB file", [huge](const std::string& p) { writeFile(p, huge); },
         nullptr, AL_FORMAT_MONO16, 1024 - 44, huge.substr(44)},
        {"data cut inside a frame",
         [](const std::string& p) {
             // The header claims 0x190 = 400 bytes but 398 follow. A 16-bit stereo frame is 4
             // bytes, so 99 whole frames remain, 396 bytes, and the half frame is dropped.
             writeFile(p, riff(chunk("fmt ", formatBody(1, 2, 22050, 16))) + "data" +
                              std::string("\x90\x01\0\0", 4) + kPcm.substr(0, 398));
         },
         nullptr, AL_FORMAT_STEREO16, 396, kPcm.substr(0, 396)},
    };
}
} // namespace

// Each file goes through loadWAV on its own, which shows exactly what was read, and then through
// play, which shows that OpenAL takes it or that the same message comes out.
TEST_F(SoundsTest, ReaderAcceptsPcmAndRejectsTheRestWithItsMessage)
{
    Sounds::initialise();
    int index = 0;
    for (const WavCase& c : wavCases())
    {
        SCOPED_TRACE(c.name);
        // Every case needs its own name, because play remembers files by path and would answer
        // with an earlier case's result.
        const std::string path = dir.file("case" + std::to_string(index++) + ".wav");
        c.make(path);

        Sounds::SoundFile* read = nullptr;
        const std::string printed = printedBy([&] { read = Sounds::loadWAV(path.c_str()); });
        if (c.message)
        {
            EXPECT_EQ(read, nullptr);
            EXPECT_EQ(printed, std::string(c.message) + "\n");
        }
        else
        {
            ASSERT_NE(read, nullptr) << printed;
            EXPECT_EQ(printed, "");
            EXPECT_EQ(read->format, c.format);
            EXPECT_EQ(read->size, c.size);
            if (!c.samples.empty())
                EXPECT_EQ(std::string(reinterpret_cast<char*>(read->data), read->size),
                          c.samples);
            // The caller owns what loadWAV returns. The sample array goes first, as its pointer is
            // inside the struct.
            delete[] read->data;
            delete read;
        }

        SoundId sound = 0;
        const std::string played = printedBy([&] {
            sound = Sounds::play(path.c_str(), false, nullptr, nullptr, 0.2f, 1);
        });
        if (c.message)
        {
            EXPECT_EQ(sound, 0u);
            EXPECT_EQ(played, std::string(c.message) + "\n");
        }
        else
        {
            // Playing prints the upload messages although loadWAV has already read this file: a
            // direct read does not register it.
            EXPECT_NE(sound, 0u);
            EXPECT_EQ(played, "Gen: 0\nSet: 0\n") << "OpenAL accepted the samples";
        }
    }
}

TEST_F(SoundsTest, FailedFileIsNotReadAgainAndMissingFileIsQuiet)
{
    Sounds::initialise();
    const std::string path = dir.file("broken.wav");
    writeFile(path, "not a sound at all");
    EXPECT_EQ(printedBy([&] { EXPECT_EQ(Sounds::play(path.c_str(), false, 0, 0, 1, 1), 0u); }),
              "Not a RIFF file.\n");
    writeFile(path, toneWav(0.05)); // mended on disk, but the run remembers the failure
    EXPECT_EQ(printedBy([&] { EXPECT_EQ(Sounds::play(path.c_str(), false, 0, 0, 1, 1), 0u); }),
              "");

    // Unlike a file with bad content, one that does not exist fails without a message.
    const std::string missing = dir.file("missing.wav");
    EXPECT_EQ(printedBy([&] { EXPECT_EQ(Sounds::play(missing.c_str(), false, 0, 0, 1, 1), 0u); }),
              "");
    // The same file under another spelling is another entry, read afresh.
    const std::string other = dir.path() + "/./broken.wav";
    // That this plays shows the mended content is good, so the silent failure above came from the
    // remembered entry.
    EXPECT_NE(Sounds::play(other.c_str(), false, nullptr, nullptr, 0.2f, 1), 0u);
}

// Run in a child process whose OpenAL has no usable driver.
TEST(SilentAudio, DISABLED_EveryCallIsAQuietNoOp)
{
    // The DISABLED_ prefix keeps it out of normal runs. The variable also covers a run that asks
    // for disabled tests, where a working device would make the expectations wrong.
    if (!std::getenv("SKARROW_AUDIO_CHILD"))
        GTEST_SKIP() << "runs only as the child of SilentAudio.GameRunsWithoutDevice";
    float position[3] = {1, 2, 3};
    float orientation[6] = {0, 0, -1, 0, 1, 0};
    // Repeated so that the parent can check that the missing device is reported once and not on
    // each call.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Sounds::play("data/fire.wav", false, position, position, 1, 1), 0u);
        Sounds::listener(position, orientation, position);
    }
    OggStream* music = new OggStream();
    EXPECT_FALSE(music->play("./data/music.ogg", true));
    music->setVolume(0.3f);
    EXPECT_FALSE(music->update());
    // Stopping a stream that never started counts as success.
    EXPECT_TRUE(music->stop());
    delete music;
    EXPECT_EQ(Sounds::context, nullptr);
}

TEST(SilentAudio, GameRunsWithoutDevice)
{
    TempDir dir;
    // A driver name that OpenAL Soft does not know leaves it without a device. The child process
    // is needed because the library reads its configuration once, and this process may already
    // have it open.
    const std::string config = dir.file("alsoft.conf");
    writeOpenAlConfig(config, "no-such-driver", dir.file("unused.wav"));
    const ChildRun child = runChildTest("SilentAudio.DISABLED_EveryCallIsAQuietNoOp",
                                        {{"ALSOFT_CONF", config}, {"SKARROW_AUDIO_CHILD", "1"}});
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_EQ(countOf(child.output, "No audio device: playing without sound\n"), 1u) << child.output;
    // A skipped test also exits with 0, so the status alone would not show that the child's test
    // really ran.
    EXPECT_EQ(countOf(child.output, "[  PASSED  ] 1 test"), 1u) << child.output;
}

TEST(FireAsset, IsAShortPunchyMonoShotAndTheSameEveryRun)
{
    const std::string bytes = readFile("data/fire.wav");
    ASSERT_GT(bytes.size(), 44u);
    // The canonical layout every WAV reader understands: 16-bit mono PCM.
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    // Lengths are spelled out here too, because the expected bytes contain zeros. Compared are the
    // format chunk's size of 16, the PCM tag 1 and one channel.
    EXPECT_EQ(bytes.substr(16, 8), std::string("\x10\0\0\0\x01\0\x01\0", 8));
    EXPECT_EQ(bytes.substr(34, 6), std::string("\x10\0data", 6));

    const std::vector<float> shot = fireSamples();
    const size_t rate = 44100;
    EXPECT_GT(shot.size(), rate / 5);
    EXPECT_LT(shot.size(), rate) << "a shot must be over before the next one, a second later";
    float opening = 0;
    // The first 20 ms, 882 samples.
    for (size_t i = 0; i < rate / 50; ++i)
        opening = std::max(opening, std::fabs(shot[i]));
    EXPECT_GT(opening, 0.8f) << "the loudest part is right at the start";
    EXPECT_LT(rms(shot, shot.size() - rate / 50, rate / 50), 0.01) << "it dies out";

    TempDir dir;
    AssetContext ctx;
    // The generator writes into the temporary folder, so data/fire.wav stays untouched and can be
    // compared byte for byte. Comparing inside EXPECT_TRUE keeps a failure from printing both
    // files.
    ctx.dir = dir.path();
    ASSERT_TRUE(generateFireSound(ctx));
    EXPECT_TRUE(readFile(ctx.path("fire.wav")) == bytes) << "the same code must write the same bytes";
}
