// The sounds of the world around the player, heard through what OpenAL Soft
// really mixed into its wave-backend recording: a kill and a ground hit from
// where they happened, footsteps that follow the ground covered, and the sound
// files the asset tool makes for them.
#include "audio/footsteps.h"
#include "audio/sound.h"
#include "audio_fixture.h"
#include "game_world.h"
#include "generators.h"
#include "manager.h"
#include "player.h"
#include "vumo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

using namespace irr;

namespace
{
const long kRate = AudioRecording::kRate;

double energy(const std::vector<float>& samples)
{
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return sum;
}

// A 16-bit mono PCM WAV file in the canonical layout, as floats, with its rate.
struct Wav
{
    int rate = 0;
    std::vector<float> samples;
};

Wav readCanonicalWav(const std::string& path)
{
    Wav wav;
    const std::string bytes = readFile(path);
    EXPECT_GT(bytes.size(), 44u) << path;
    if (bytes.size() <= 44)
        return wav;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes.substr(16, 8), std::string("\x10\0\0\0\x01\0\x01\0", 8)) << path;
    EXPECT_EQ(bytes.substr(34, 6), std::string("\x10\0data", 6)) << path;
    wav.rate = int(uint8_t(bytes[24]) | uint8_t(bytes[25]) << 8 | uint8_t(bytes[26]) << 16);
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        wav.samples.push_back(float(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8)) /
                              32768);
    return wav;
}

float peakOf(const std::vector<float>& samples, size_t first, size_t count)
{
    float peak = 0;
    for (size_t i = first; i < std::min(samples.size(), first + count); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// How well the signal, from where it stops being silent, has the pattern's
// shape the same way up: the normalised correlation, -1 to 1, at the lag
// where it is strongest either way up. The mixer may have started the sound
// a mixing period before it took its place off the middle, so the signal may
// begin a little way into the pattern.
double matchFromOnset(const std::vector<float>& signal, const std::vector<float>& pattern)
{
    const size_t maxLag = 1024;
    size_t onset = 0;
    while (onset < signal.size() && signal[onset] == 0.0f)
        ++onset;
    if (pattern.size() <= maxLag || onset + pattern.size() > signal.size())
        return 0;
    const size_t length = pattern.size() - maxLag;
    double best = 0;
    for (size_t lag = 0; lag <= maxLag; ++lag)
    {
        double dot = 0, signalEnergy = 0, patternEnergy = 0;
        for (size_t i = 0; i < length; ++i)
        {
            dot += double(signal[onset + i]) * pattern[lag + i];
            signalEnergy += double(signal[onset + i]) * signal[onset + i];
            patternEnergy += double(pattern[lag + i]) * pattern[lag + i];
        }
        const double correlation = dot / std::sqrt(signalEnergy * patternEnergy + 1e-30);
        if (std::fabs(correlation) > std::fabs(best))
            best = correlation;
    }
    return best;
}

// How loud the pattern sounds in the signal at its best lag within [first,
// last]: the gain that fits the pattern to the signal there (dot over the
// pattern's energy), so other sounds over it add to the fit only as far as
// they share its shape, however loud they are.
struct Fit
{
    long lag = -1;
    double gain = 0;
};

Fit fitPattern(const std::vector<float>& signal, const std::vector<float>& pattern, long first, long last)
{
    Fit best;
    const double patternEnergy = energy(pattern);
    for (long lag = std::max(first, 0l); lag <= last && size_t(lag) + pattern.size() <= signal.size(); ++lag)
    {
        double dot = 0;
        for (size_t i = 0; i < pattern.size(); ++i)
            dot += double(signal[size_t(lag) + i]) * pattern[i];
        if (dot / patternEnergy > best.gain)
            best = Fit{lag, dot / patternEnergy};
    }
    return best;
}

// A whole game world on the null driver whose sound goes to the recording.
class HeardWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        AudioRecording::instance();
        // The world would otherwise ask OpenAL for its silent null device.
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }

    // A new world with one Vumo, in play, the eye over open ground in the
    // crowd's strip looking along +z.
    void enterWorld(float pitch = 0.0f)
    {
        world.reset(); // the old world goes before the new one is made
        world = std::make_unique<GameWorld>(1);
        ASSERT_TRUE(world->ready);
        game().start();
        const float x = 400.0f, z = 120.0f;
        game().world->camera()->setPosition(core::vector3df(x, game().world->groundHeight(x, z) + 2.0f, z));
        player().rotation.set(pitch, 0, 0);
        world->step(0.0f); // applies the view and moves the listener
    }

    // Puts the Vumo `ahead` units in front of the eye with its feet `below` it.
    void placeVumo(float ahead, float below)
    {
        Vumo& vumo = *game().world->crowd().vumos().front();
        const core::vector3df eye = game().world->camera()->getPosition();
        vumo.position.set(eye.X, eye.Y - below, eye.Z + ahead);
    }

    // One frame in which the trigger fires and the mouse turns the view by
    // `degrees` to the right: the shot goes where the eye looked, and the ears
    // have turned before the mixer has played more than a moment of its sound.
    void fireAndTurn(float degrees)
    {
        player().cooldown = 0.0f;
        world->input.mouse[0] = true;
        world->nd.cursor->setPosition(512 + int(std::lround(degrees / 0.2f)), 384);
        world->step(FixedClock::kStep); // one step of the world: the shot, then the turn
        world->input.mouse[0] = false;
    }

    Game& game() { return *world->game; }
    Player& player() { return *game().player; }

    std::unique_ptr<GameWorld> world;
};
} // namespace

// The player shoots straight ahead and turns in the same frame: what the shot
// hit is then on one side, and must be heard on that side, while the shot itself stays
// in the middle of the head. A head shot lays a bright crack over the cry.
TEST_F(HeardWorld, KillsAndGroundHitsAreHeardFromWhereTheyHappened)
{
    struct Case
    {
        const char* name;
        float pitch;     // of the view when firing, degrees down
        float vumoBelow; // the Vumo's feet under the eye; 0 for no Vumo
        float turn;      // degrees to the right after the shot
        bool kill;
    };
    // A level shot from eye height meets a Vumo with its feet 2 below at the
    // head, one with its feet 1 below at the body.
    const Case cases[] = {
        {"head shot, then a turn to the right", 0.0f, 2.0f, 90.0f, true},
        {"body shot, then a turn to the left", 0.0f, 1.0f, -90.0f, true},
        {"into the ground, then a turn to the right", 30.0f, 0.0f, 90.0f, false},
    };
    AudioRecording& recording = AudioRecording::instance();
    double brightness[2] = {0, 0}; // head shot, body shot
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enterWorld(c.pitch);
        if (c.vumoBelow > 0)
            placeVumo(15.0f, c.vumoBelow);
        else
            placeVumo(-300.0f, 0.0f); // far behind, out of the way

        const long before = kRate / 5, after = kRate;
        ASSERT_TRUE(recording.waitForFrames(before)); // something to look back on
        const long mark = recording.frames();
        fireAndTurn(c.turn);
        ASSERT_EQ(player().shots, 1);
        ASSERT_EQ(player().kills, c.kill ? 1 : 0);
        ASSERT_TRUE(recording.waitForFrames(mark + after));
        const AudioRecording::Stereo heard = recording.readStereo(mark - before, before + after);
        ASSERT_EQ(heard.left.size(), size_t(before + after));

        // What is not in the middle: the shot and the forest are, so before
        // the shot this is silence, and after it only what the shot hit.
        std::vector<float> side(heard.left.size());
        for (size_t i = 0; i < side.size(); ++i)
            side[i] = (heard.left[i] - heard.right[i]) / 2;
        const std::vector<float> sideBefore(side.begin(), side.begin() + before);
        const std::vector<float> sideAfter(side.begin() + before, side.end());
        EXPECT_LT(rms(sideBefore, 0, sideBefore.size()), 1e-4);
        const double sideLevel = rms(sideAfter, 0, sideAfter.size());
        EXPECT_GT(sideLevel, 0.001) << "nothing heard off the middle after the shot";

        // The side the hit is on now, left after a turn to the right, is the
        // louder. The energies of the two channels differ by the hit's
        // alone: its share on the louder side less that on the quieter, at
        // least the side's energy for a sound mostly on one side. The shot
        // overlaps it, though, and shares some of its shape (both thump), so
        // the short thump of the ground is told by its shape instead: it
        // plays at its own pitch, so the side is that sound itself, the right
        // way up when it is on the left.
        const std::vector<float> left(heard.left.begin() + before, heard.left.end());
        const std::vector<float> right(heard.right.begin() + before, heard.right.end());
        std::vector<float> towardsLeft = sideAfter;
        if (c.turn < 0)
            for (float& v : towardsLeft)
                v = -v;
        if (c.kill)
            EXPECT_GT((c.turn > 0 ? 1 : -1) * (energy(left) - energy(right)), energy(sideAfter));
        else
            EXPECT_GT(matchFromOnset(towardsLeft, readCanonicalWav(asset::kGroundHitSound).samples),
                      0.5);

        std::vector<float> change(sideAfter.size() - 1);
        for (size_t i = 1; i < sideAfter.size(); ++i)
            change[i - 1] = sideAfter[i] - sideAfter[i - 1];
        if (c.kill)
            brightness[c.vumoBelow > 1.5f ? 0 : 1] = rms(change, 0, change.size()) / sideLevel;
    }
    EXPECT_GT(brightness[0], 1.5 * brightness[1]) << "the head shot's crack is missing";
}

// A kill at 100 units: the cry is faint and positional there, so the ears get
// a tick of their own right after the shot, and a head shot a higher one. The
// recording, with its lows cut (the shot's body), holds the tick's shape at a
// lag after the shot began; a miss holds neither tick.
TEST_F(HeardWorld, AKillAtAHundredUnitsIsConfirmedAtTheEarsAfterTheShot)
{
    struct Case
    {
        const char* name;
        float vumoBelow; // the Vumo's feet under the eye; 0 for a miss
    };
    const Case cases[] = {{"a body shot", 1.0f}, {"a head shot", 2.0f}, {"a miss", 0.0f}};
    // A first difference cuts the lows, where the shot and the forest sound.
    const auto highs = [](const std::vector<float>& samples) {
        std::vector<float> out(samples.size() > 1 ? samples.size() - 1 : 0);
        for (size_t i = 1; i < samples.size(); ++i)
            out[i - 1] = samples[i] - samples[i - 1];
        return out;
    };
    const std::vector<float> shot = readCanonicalWav(asset::kFireSound).samples;
    const std::vector<float> ticks[2] = {highs(readCanonicalWav(asset::kKillConfirmSound).samples),
                                         highs(readCanonicalWav(asset::kHeadShotConfirmSound).samples)};
    ASSERT_FALSE(shot.empty() || ticks[0].empty() || ticks[1].empty());
    const std::vector<float> shotStart(shot.begin(), shot.begin() + kRate / 50); // its crack
    AudioRecording& recording = AudioRecording::instance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enterWorld();
        // High above the strip, so that no hill between stands in the shot's way.
        scene::ICameraSceneNode* camera = game().world->camera();
        camera->setPosition(camera->getPosition() + core::vector3df(0.0f, 40.0f, 0.0f));
        placeVumo(c.vumoBelow > 0 ? 100.0f : -300.0f, c.vumoBelow);
        const long before = kRate / 5, after = kRate / 2;
        ASSERT_TRUE(recording.waitForFrames(before));
        const long mark = recording.frames();
        fireAndTurn(0.0f);
        ASSERT_EQ(player().kills, c.vumoBelow > 0 ? 1 : 0);
        ASSERT_TRUE(recording.waitForFrames(mark + after));
        const std::vector<float> heard = recording.readMix(mark - before, before + after);

        const Match fired = findPattern(heard, shotStart);
        ASSERT_GT(fired.correlation, 0.8) << "the shot is not heard";
        const std::vector<float> heardHighs = highs(heard);
        const long first = fired.lag - 1024, last = fired.lag + kRate / 10;
        const Fit kill = fitPattern(heardHighs, ticks[0], first, last);
        const Fit head = fitPattern(heardHighs, ticks[1], first, last);
        if (c.vumoBelow == 0)
        {
            EXPECT_LT(std::max(kill.gain, head.gain), 0.08) << "a miss sounds confirmed";
            continue;
        }
        const bool isHead = c.vumoBelow > 1.5f;
        const Fit& tick = isHead ? head : kill;
        // The tick is played at its gain times the effects volume.
        EXPECT_GT(tick.gain, 0.12) << "no confirmation heard";
        EXPECT_GE(tick.lag, fired.lag) << "the confirmation came before the shot";
        // Within a fifth of a second: heard with the shot, even while the mixer
        // of a loaded machine falls a few periods behind.
        EXPECT_LT(tick.lag, fired.lag + kRate / 5) << "the confirmation came late";
        if (!isHead)
            EXPECT_LT(head.gain, 0.5 * kill.gain) << "a body shot rings like a head shot";
        std::printf("[ figures ] %s at 100 units: the tick at gain %.2f, its file %.0f ms after the shot\n",
                    c.name, tick.gain, 1000.0 * (tick.lag - fired.lag) / kRate);
    }
}

// Steps come with the ground covered: about three a second at full pace, half
// as many aimed, none standing or pressing against the end of the world.
TEST_F(HeardWorld, StepsFollowTheGroundCovered)
{
    struct Case
    {
        const char* name;
        EKEY_CODE key;
        bool aimed;
        float x, z; // where the walk starts
    };
    const Case cases[] = {
        {"walking", KEY_KEY_W, false, 400.0f, 120.0f},
        {"walking aimed", KEY_KEY_W, true, 400.0f, 120.0f},
        {"standing", KEY_KEY_W, false, -1.0f, -1.0f},
        {"against the end of the world", KEY_KEY_S, false, 400.0f, 0.0f},
    };
    const float seconds = 4.0f, dt = 1.0f / 30.0f;
    int steps[4];
    for (size_t k = 0; k < 4; ++k)
    {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        enterWorld();
        if (c.x >= 0)
            game().world->camera()->setPosition(core::vector3df(c.x, 0.0f, c.z));
        world->input.mouse[1] = c.aimed;
        player().aim = c.aimed ? 1.0f : 0.0f;
        world->step(dt);
        const SoundId first = Sounds::lastId;
        if (c.x >= 0)
            world->key(c.key, true);
        world->step(dt, int(seconds / dt));
        world->key(c.key, false);
        steps[k] = int(Sounds::lastId - first);
    }
    EXPECT_GE(steps[0], 2.5 * seconds);
    EXPECT_LE(steps[0], 3.5 * seconds);
    EXPECT_NEAR(steps[1], steps[0] / 2.0, 1.0);
    EXPECT_EQ(steps[2], 0);
    EXPECT_EQ(steps[3], 0);
}

TEST(Footsteps, FeetTakeTurnsAndNoTwoStepsInARowSoundAlike)
{
    std::set<std::string> takes;
    for (int n = 0; n < 200; ++n)
    {
        const Footsteps::Step step = Footsteps::step(n), next = Footsteps::step(n + 1);
        EXPECT_EQ(step.side, -next.side) << n;
        EXPECT_NE(std::string(step.file), std::string(next.file)) << n;
        EXPECT_NE(step.pitch, next.pitch) << n;
        EXPECT_NEAR(step.pitch, 1.0f, 0.1f) << n;
        EXPECT_GT(step.gain, 0.0f);
        EXPECT_LT(step.gain, 0.25f) << "well under the music and the shot";
        takes.insert(step.file);
    }
    EXPECT_EQ(takes.size(), 4u);
}


TEST(EffectAssets, AreShortLoudEnoughAndEndInSilence)
{
    struct Case
    {
        const char* file;
        double shortest, longest; // seconds
    };
    const Case cases[] = {
        {asset::kStepSounds[0], 0.1, 0.3},   {asset::kStepSounds[1], 0.1, 0.3},
        {asset::kStepSounds[2], 0.1, 0.3},   {asset::kStepSounds[3], 0.1, 0.3},
        {asset::kVumoDeathSound, 0.3, 1.0}, {asset::kHeadShotSound, 0.1, 0.5},
        {asset::kGroundHitSound, 0.1, 0.5},   {asset::kKillConfirmSound, 0.1, 0.3},
        {asset::kHeadShotConfirmSound, 0.1, 0.4},
    };
    std::set<std::string> contents;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const Wav wav = readCanonicalWav(c.file);
        ASSERT_GT(wav.rate, 0);
        const double seconds = double(wav.samples.size()) / wav.rate;
        EXPECT_GE(seconds, c.shortest);
        EXPECT_LE(seconds, c.longest);
        EXPECT_GT(peakOf(wav.samples, 0, wav.samples.size()), 0.4f);
        EXPECT_LT(peakOf(wav.samples, 0, wav.samples.size()), 0.95f) << "room before clipping";
        // The loudest part comes early: an impact, not a swell.
        EXPECT_EQ(peakOf(wav.samples, 0, size_t(wav.rate / 10)),
                  peakOf(wav.samples, 0, wav.samples.size()));
        EXPECT_LT(std::fabs(wav.samples.back()), 0.001f) << "a click at the end";
        contents.insert(readFile(c.file));
    }
    EXPECT_EQ(contents.size(), sizeof cases / sizeof cases[0]) << "two effects are the same file";

    // The same code writes the same bytes.
    TempDir dir;
    AssetContext ctx;
    ctx.dir = dir.path();
    ASSERT_TRUE(generateFootsteps(ctx) && generateHitSounds(ctx) && generateConfirmSounds(ctx));
    for (const Case& c : cases)
        EXPECT_TRUE(readFile(ctx.path(c.file)) == readFile(c.file)) << c.file;
}

TEST(ForestAsset, IsASeamlessLoopOfSomeSecondsAndTheSameEveryRun)
{
    const Wav wav = readCanonicalWav(asset::kForestSound);
    ASSERT_GT(wav.rate, 0);
    const std::vector<float>& s = wav.samples;
    const double seconds = double(s.size()) / wav.rate;
    EXPECT_GE(seconds, 6.0) << "a short loop is heard going round";
    EXPECT_LE(readFile(asset::kForestSound).size(), 512u * 1024u);

    // The step from the last sample to the first must look like any other
    // step of the loop: no larger than nearly all of them.
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 0.999), steps.end());
    EXPECT_LE(std::fabs(s.front() - s.back()), steps[size_t(steps.size() * 0.999)]);
    // Nor does the level jump there: the last and first 20 ms are alike.
    const size_t window = size_t(wav.rate / 50);
    const double end = rms(s, s.size() - window, window), start = rms(s, 0, window);
    EXPECT_NEAR(start / end, 1.0, 0.3);
    // Never silent, never clipped.
    for (size_t at = 0; at + window <= s.size(); at += window)
        ASSERT_GT(rms(s, at, window), 0.02) << "a gap at " << double(at) / wav.rate << " s";
    EXPECT_LT(peakOf(s, 0, s.size()), 0.95f);

    TempDir dir;
    AssetContext ctx;
    ctx.dir = dir.path();
    ASSERT_TRUE(generateForestSound(ctx));
    EXPECT_TRUE(readFile(ctx.path(asset::kForestSound)) == readFile(asset::kForestSound));
}
