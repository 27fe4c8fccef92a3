// The replay file: what is written reads back as it was, and what is not a
// whole replay of ours is refused in words a player understands, by the
// reader and by the game's -p and -b before any window opens.
#include "files/replay_file.h"
#include "scratch_folder.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// A little of everything the runs can hold: turns, a walk at a pad's tilt
// backwards, both buttons, a run too long for one byte of count.
Replay sampleReplay()
{
    Replay replay;
    replay.start.gameVersion = "1.0.0";
    replay.start.clones = 60;
    replay.start.trees = 1000;
    replay.start.designCrc = 0xDEADBEEFu;
    replay.start.seed = 0x123456789ABCDEFull;
    replay.start.eye[0] = 110.0f;
    replay.start.eye[1] = 27.5f;
    replay.start.eye[2] = 102.0f;
    replay.start.pitch = 3.0f;
    replay.start.yaw = -725.5f;
    replay.result = ReplayResult{2, 10, 7, 9.59375f};
    StepInput still, look, walk, both, away;
    away.paused = true;
    look.yaw = 6.0f;
    look.pitch = -1.25f;
    walk.forward = -127;
    walk.strafe = 42;
    both.fire = true;
    both.aim = true;
    both.yaw = 0.001f;
    both.forward = 127;
    replay.runs = {{still, 300}, {look, 1}, {walk, 128}, {both, 2}, {away, 45}, {still, 100000}};
    return replay;
}

void expectSame(const Replay& a, const Replay& b)
{
    EXPECT_EQ(a.start.gameVersion, b.start.gameVersion);
    EXPECT_EQ(a.start.clones, b.start.clones);
    EXPECT_EQ(a.start.trees, b.start.trees);
    EXPECT_EQ(a.start.designCrc, b.start.designCrc);
    EXPECT_EQ(a.start.seed, b.start.seed);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.start.eye[i], b.start.eye[i]);
    EXPECT_EQ(a.start.pitch, b.start.pitch);
    EXPECT_EQ(a.start.yaw, b.start.yaw);
    EXPECT_EQ(a.result.kills, b.result.kills);
    EXPECT_EQ(a.result.score, b.result.score);
    EXPECT_EQ(a.result.shots, b.result.shots);
    EXPECT_EQ(a.result.time, b.result.time);
    ASSERT_EQ(a.runs.size(), b.runs.size());
    for (size_t i = 0; i < a.runs.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(a.runs[i].input == b.runs[i].input);
        EXPECT_EQ(a.runs[i].count, b.runs[i].count);
    }
}

// The bytes with one changed, and with the header's length and CRC made to
// agree with a changed payload, as a careless tool would write them.
std::string withByte(std::string bytes, size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

std::string resealed(std::string bytes)
{
    const std::string payload = bytes.substr(20);
    const std::uint32_t crc = crc32Of(payload);
    const std::uint32_t length = static_cast<std::uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i)
    {
        bytes[12 + i] = static_cast<char>(length >> (8 * i));
        bytes[16 + i] = static_cast<char>(crc >> (8 * i));
    }
    return bytes;
}
} // namespace

TEST(ReplayFile, WhatIsWrittenReadsBackAsItWas)
{
    const Replay replay = sampleReplay();
    const std::string bytes = encodeReplay(replay);
    Replay read;
    std::string why;
    ASSERT_TRUE(decodeReplay(bytes, "sample.replay", read, why)) << why;
    expectSame(read, replay);
    EXPECT_EQ(read.steps(), 300u + 1 + 128 + 2 + 45 + 100000);
    // Equal steps are kept once: a long still stretch costs a few bytes.
    EXPECT_LT(bytes.size(), 150u);

    ScratchFolder folder(ScratchFolder::StayOutside);
    const std::string path = folder.file("game.replay");
    ASSERT_TRUE(writeReplay(path, replay));
    ASSERT_TRUE(readReplay(path, read, why)) << why;
    expectSame(read, replay);
}

// The header's checksum is zlib's CRC-32, so that any tool can check a
// replay; a round trip alone would pass a wrong table or a missing final xor.
TEST(ReplayFile, TheChecksumIsZlibsCrc32)
{
    const struct
    {
        const char* bytes;
        std::uint32_t crc;
    } cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& known : cases)
        EXPECT_EQ(crc32Of(known.bytes), known.crc) << '"' << known.bytes << '"';
}

TEST(ReplayFile, WhatIsNotAWholeReplayOfOursIsRefusedSayingWhy)
{
    const std::string good = encodeReplay(sampleReplay());
    std::string newer = good;
    newer[8] = 2; // the format
    std::string tail = good;
    tail.back() = static_cast<char>(tail.back() ^ 0x40);
    const struct
    {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "is cut short"},
        {"half the name", good.substr(0, 4), "is cut short"},
        {"the header only", good.substr(0, 20), "is cut short"},
        {"cut in the steps", good.substr(0, good.size() - 3), "is cut short"},
        {"a WAV file", "RIFF\x24\0\0\0WAVEfmt ", "is not a Skarrow replay"},
        {"a text file", "12 34.5 60\n", "is not a Skarrow replay"},
        {"a newer format", newer, "was recorded by a newer Skarrow (replay format 2, this one reads up to 1)"},
        {"format 0", withByte(good, 8, 0), "is damaged (its checksum does not match)"},
        {"a byte of the start changed", withByte(good, 30, 'x'), "is damaged (its checksum does not match)"},
        {"the last byte changed", tail, "is damaged (its checksum does not match)"},
        {"a byte more", good + '\0', "is damaged (its checksum does not match)"},
        {"the checksum changed", withByte(good, 17, static_cast<char>(good[17] ^ 1)),
         "is damaged (its checksum does not match)"},
        // Sealed again over a payload this game never writes.
        {"an unknown kind of step", resealed(withByte(good, good.size() - 4, '\x70')),
         "is damaged (its steps do not read)"},
        {"a step count of 0", resealed(good.substr(0, good.size() - 3) + std::string("\0", 1)),
         "is damaged (its steps do not read)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Replay read;
        std::string why;
        EXPECT_FALSE(decodeReplay(c.bytes, "sample.replay", read, why));
        EXPECT_EQ(why, std::string("The replay \"sample.replay\" ") + c.why);
    }
}

// Refused in one line that names the file, before any window: the game
// exits with status 1 from -b and from -p.
TEST(ReplayFile, TheGameRefusesABadReplayInOneLineAndExitsWithOne)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.ready());
    std::string cut = encodeReplay(sampleReplay());
    cut.resize(cut.size() / 2);
    writeFile(folder.file("cut.replay"), cut);
    std::string changed = encodeReplay(sampleReplay());
    changed[40] = static_cast<char>(changed[40] ^ 0x10);
    writeFile(folder.file("changed.replay"), changed);
    writeFile(folder.file("scores.replay"), "3 12.5 40\n");
    const struct
    {
        const char* args;
        std::string line;
    } cases[] = {
        {"-b cut.replay", "The replay \"cut.replay\" is cut short\n"},
        {"-b changed.replay", "The replay \"changed.replay\" is damaged (its checksum does not match)\n"},
        {"-p scores.replay", "The replay \"scores.replay\" is not a Skarrow replay\n"},
        {"-p missing.replay", "The replay \"missing.replay\" could not be read\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args);
        std::string output;
        const int status = runCommand("cd " + folder.path() + " && DISPLAY= " + SKARROW_BINARY_DIR +
                                          "/skarrow " + c.args + " 2>/dev/null",
                                      &output);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(output, c.line);
    }
}
