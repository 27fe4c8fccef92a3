// The replay file: a fixed header (the name "SKARROWR", the format, the
// payload's length and CRC-32), then the payload in little-endian order: the
// game's version, the start, the result and the runs of steps.
#include "replay_file.h"

#include "replace_file.h"
#include "settings/options.h"
#include "text/translate.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
// Eight bytes with no closing NUL, so every use passes a length instead of treating it as a C
// string.
const char kMagic[8] = {'S', 'K', 'A', 'R', 'R', 'O', 'W', 'R'};
// The name, the format, a reserved field, the payload's length and its CRC: 20 bytes, in the order
// encodeReplay writes and decodeReplay reads them.
const size_t kHeaderSize = 8 + 2 + 2 + 4 + 4;
// Has to stay below 256, because the version's length is stored in a single byte.
const size_t kMaxVersionLength = 64;
// A replay file is small; anything far larger is no replay of ours.
const size_t kMaxFileSize = 64u << 20;

// A run's flags: what it holds beyond its count.
const std::uint8_t kFire = 1;
const std::uint8_t kAim = 2;
const std::uint8_t kLook = 4;
const std::uint8_t kWalk = 8;
const std::uint8_t kPaused = 16; // alone: a paused step holds nothing else
// kPaused is left out on purpose: a byte such as 17 (paused and fire) fails decodeRun's mask test,
// while 16 alone is handled before it.
const std::uint8_t kKnownFlags = kFire | kAim | kLook | kWalk;

void put8(std::string& out, std::uint8_t value)
{
    out.push_back(static_cast<char>(value));
}

// Shifts rather than a memory copy fix the byte order on any machine: 0x1234 goes out as 34 12.
// The wider writers build on this one.
void put16(std::string& out, std::uint16_t value)
{
    put8(out, static_cast<std::uint8_t>(value));
    put8(out, static_cast<std::uint8_t>(value >> 8));
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, static_cast<std::uint16_t>(value));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

void put64(std::string& out, std::uint64_t value)
{
    put32(out, static_cast<std::uint32_t>(value));
    put32(out, static_cast<std::uint32_t>(value >> 32));
}

// Stores the bit pattern, so the value comes back exactly, with no rounding through text.
void putFloat(std::string& out, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    put32(out, bits);
}

// A count in seven-bit groups, low first: most runs fit one byte.
void putCount(std::string& out, std::uint32_t value)
{
    // The top bit of a byte says that more follow. 300 goes out as AC 02: its low seven bits are
    // 0x2C, plus 0x80, and 300 >> 7 leaves 2.
    while (value >= 0x80)
    {
        put8(out, static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    put8(out, static_cast<std::uint8_t>(value));
}

// Reads what the bytes hold, never past their end: a read past it fails and
// every later read fails too.
class Reader
{
public:
    // Keeps a reference, so the string must outlive the reader, and from must not lie past its end
    // or left() would wrap around.
    Reader(const std::string& bytes, size_t from) : bytes(bytes), at(from) {}

    bool ok() const { return good; }
    // Reporting nothing left after a failure is what makes the failure last: u8() then refuses
    // even if bytes remain.
    size_t left() const { return good ? bytes.size() - at : 0; }

    std::uint8_t u8()
    {
        if (left() < 1)
        {
            good = false;
            return 0;
        }
        return static_cast<std::uint8_t>(bytes[at++]);
    }
    std::uint16_t u16()
    {
        // The low half is read in a statement of its own, because C++ does not fix which operand
        // of | is evaluated first. The wider reads do the same.
        const std::uint16_t low = u8();
        return static_cast<std::uint16_t>(low | (u8() << 8));
    }
    std::uint32_t u32()
    {
        const std::uint32_t low = u16();
        return low | (static_cast<std::uint32_t>(u16()) << 16);
    }
    std::uint64_t u64()
    {
        const std::uint64_t low = u32();
        return low | (static_cast<std::uint64_t>(u32()) << 32);
    }
    float f32()
    {
        const std::uint32_t bits = u32();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Undoes putCount. Input that runs out yields a zero byte, which looks like the end of the
    // number, so callers must test ok() before using the result.
    std::uint32_t count()
    {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 35; shift += 7)
        {
            const std::uint8_t byte = u8();
            // The fifth byte supplies bits 28 to 31 only, so anything above 0x0F would overflow or
            // announce a sixth byte.
            if (shift == 28 && byte > 0x0F)
                break; // more than 32 bits
            value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
        good = false;
        return 0;
    }
    std::string text(size_t length)
    {
        // Tested before the position moves, so a length taken from the file can never carry it
        // past the end.
        if (left() < length)
        {
            good = false;
            return std::string();
        }
        at += length;
        return bytes.substr(at - length, length);
    }

private:
    const std::string& bytes;
    size_t at;
    bool good = true;
};

// Writes the flags, then only the parts they announce, then the count; decodeRun must read in the
// same order. Firing while turning gives flags 1 | 4 = 5, eight bytes of angles and the count. A
// paused run drops any other input it holds.
void encodeRun(std::string& out, const StepRun& run)
{
    const StepInput& in = run.input;
    if (in.paused)
    {
        put8(out, kPaused);
        putCount(out, run.count);
        return;
    }
    const bool look = in.yaw != 0.0f || in.pitch != 0.0f;
    const bool walk = in.forward != 0 || in.strafe != 0;
    put8(out, static_cast<std::uint8_t>((in.fire ? kFire : 0) | (in.aim ? kAim : 0) |
                                        (look ? kLook : 0) | (walk ? kWalk : 0)));
    if (look)
    {
        putFloat(out, in.yaw);
        putFloat(out, in.pitch);
    }
    if (walk)
    {
        put8(out, static_cast<std::uint8_t>(in.forward));
        put8(out, static_cast<std::uint8_t>(in.strafe));
    }
    putCount(out, run.count);
}

// False when the run is not one this game writes.
bool decodeRun(Reader& in, StepRun& run)
{
    // At the end of the input this is 0, a run with no input; the ok() test at the end of the
    // function turns it down.
    const std::uint8_t flags = in.u8();
    StepInput& step = run.input;
    if (flags == kPaused)
    {
        step.paused = true;
        run.count = in.count();
        // A count of zero is refused, so every accepted run adds at least one step.
        return in.ok() && run.count > 0;
    }
    if (flags & ~kKnownFlags)
        return false;
    step.fire = flags & kFire;
    step.aim = flags & kAim;
    if (flags & kLook)
    {
        step.yaw = in.f32();
        step.pitch = in.f32();
        // Any 32 bits can be read as a float, so NaN and infinity have to be turned away here; a
        // matching checksum does not exclude them.
        if (!std::isfinite(step.yaw) || !std::isfinite(step.pitch))
            return false;
    }
    if (flags & kWalk)
    {
        step.forward = static_cast<signed char>(in.u8());
        step.strafe = static_cast<signed char>(in.u8());
        // -128 is the one signed byte without a positive counterpart; refusing it keeps both axes
        // within -127 to 127.
        if (step.forward < -127 || step.strafe < -127)
            return false;
    }
    run.count = in.count();
    return in.ok() && run.count > 0;
}

// Reads the fields in the order encodeReplay writes them. On failure the replay may be partly
// filled, so the caller passes a scratch object.
bool decodePayload(Reader& in, Replay& replay)
{
    ReplayStart& start = replay.start;
    const std::uint8_t versionLength = in.u8();
    if (versionLength > kMaxVersionLength)
        return false;
    start.gameVersion = in.text(versionLength);
    start.clones = in.u32();
    start.trees = in.u32();
    start.designCrc = in.u32();
    start.seed = in.u64();
    // Failed reads give zeros, so the fixed fields are read straight through and judged together
    // once the run count is in.
    bool finite = true;
    for (float& coordinate : start.eye)
    {
        coordinate = in.f32();
        finite = finite && std::isfinite(coordinate);
    }
    start.pitch = in.f32();
    start.yaw = in.f32();
    finite = finite && std::isfinite(start.pitch) && std::isfinite(start.yaw);
    ReplayResult& result = replay.result;
    result.kills = static_cast<std::int32_t>(in.u32());
    result.score = static_cast<std::int32_t>(in.u32());
    result.shots = static_cast<std::int32_t>(in.u32());
    result.time = in.f32();
    const std::uint32_t runs = in.u32();
    // The run count is held against the bytes left before anything is allocated: 10 bytes allow at
    // most 5 runs, so a damaged count of billions cannot claim memory for them.
    if (!in.ok() || !finite || start.clones > static_cast<std::uint32_t>(kMaxClones) ||
        start.trees > static_cast<std::uint32_t>(kMaxTrees) || !std::isfinite(result.time) ||
        runs > in.left() / 2) // a run takes two bytes at least
        return false;
    replay.runs.assign(runs, StepRun());
    std::uint64_t steps = 0;
    for (StepRun& run : replay.runs)
    {
        if (!decodeRun(in, run))
            return false;
        steps += run.count;
        // Tested after each run, so the sum stops soon after the limit instead of growing through
        // the whole list.
        if (steps > kMaxReplaySteps)
            return false;
    }
    // Bytes after the last run make the payload invalid. left() is also zero after a failed read,
    // but those have already returned false above.
    return in.left() == 0;
}
} // namespace

// Summed in 64 bits, since each run's count alone may take up to 32.
std::uint64_t Replay::steps() const
{
    std::uint64_t total = 0;
    for (const StepRun& run : runs)
        total += run.count;
    return total;
}

// The common reflected CRC-32, a byte at a time through a table built on the first call. Empty
// input gives 0, as the final inversion cancels the starting value.
std::uint32_t crc32Of(const std::string& bytes)
{
    static std::uint32_t table[256];
    static bool made = false;
    if (!made)
    {
        for (std::uint32_t n = 0; n < 256; ++n)
        {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Returns 0 when the file cannot be opened, which is also the CRC of an empty file, so the result
// cannot tell the two apart.
std::uint32_t fileCrc(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return crc32Of(bytes);
}

std::string encodeReplay(const Replay& replay)
{
    std::string payload;
    const ReplayStart& start = replay.start;
    // Cut to the limit decodePayload enforces; a longer version would produce a replay that cannot
    // be read back.
    const std::string version = start.gameVersion.substr(0, kMaxVersionLength);
    put8(payload, static_cast<std::uint8_t>(version.size()));
    payload += version;
    put32(payload, start.clones);
    put32(payload, start.trees);
    put32(payload, start.designCrc);
    put64(payload, start.seed);
    for (float coordinate : start.eye)
        putFloat(payload, coordinate);
    putFloat(payload, start.pitch);
    putFloat(payload, start.yaw);
    put32(payload, static_cast<std::uint32_t>(replay.result.kills));
    put32(payload, static_cast<std::uint32_t>(replay.result.score));
    put32(payload, static_cast<std::uint32_t>(replay.result.shots));
    putFloat(payload, replay.result.time);
    put32(payload, static_cast<std::uint32_t>(replay.runs.size()));
    for (const StepRun& run : replay.runs)
        encodeRun(payload, run);

    std::string out(kMagic, sizeof kMagic);
    put16(out, kReplayFormat);
    // Reserved: decodeReplay treats anything but zero here as damage.
    put16(out, 0);
    // The payload is complete by now, as the header needs its length and checksum.
    put32(out, static_cast<std::uint32_t>(payload.size()));
    put32(out, crc32Of(payload));
    return out + payload;
}

bool decodeReplay(const std::string& bytes, const std::string& name, Replay& replay, std::string& why)
{
    const char* const shown = name.c_str();
    // Compares only as many bytes as there are, so a file holding just "SKAR", or nothing, is
    // reported as cut short and not as something foreign.
    const size_t named = bytes.size() < sizeof kMagic ? bytes.size() : sizeof kMagic;
    if (bytes.compare(0, named, kMagic, named) != 0)
    {
        why = formatText(tr("The replay \"%s\" is not a Skarrow replay"), shown);
        return false;
    }
    if (bytes.size() < kHeaderSize)
    {
        why = formatText(tr("The replay \"%s\" is cut short"), shown);
        return false;
    }
    Reader header(bytes, sizeof kMagic);
    const std::uint16_t format = header.u16();
    const std::uint16_t reserved = header.u16();
    const std::uint32_t length = header.u32();
    const std::uint32_t crc = header.u32();
    // Comes before the length and checksum tests, so a newer recording is named as such even if
    // the rest would not pass them.
    if (format > kReplayFormat)
    {
        why = formatText(tr("The replay \"%s\" was recorded by a newer Skarrow (replay format %u, "
                            "this one reads up to %u)"),
                         shown, static_cast<unsigned>(format), static_cast<unsigned>(kReplayFormat));
        return false;
    }
    // The subtraction cannot wrap, as the header's size was checked above. A 100-byte file has 80
    // bytes of payload; a stated length of 90 means it was cut short.
    if (bytes.size() - kHeaderSize < length)
    {
        why = formatText(tr("The replay \"%s\" is cut short"), shown);
        return false;
    }
    const std::string payload = bytes.substr(kHeaderSize, length);
    // The CRC covers the payload alone, so the header's own fields and any surplus bytes are
    // tested beside it.
    if (format == 0 || reserved != 0 || crc32Of(payload) != crc ||
        bytes.size() - kHeaderSize > length)
    {
        why = formatText(tr("The replay \"%s\" is damaged (its checksum does not match)"), shown);
        return false;
    }
    // Decoded into a local and moved out only on success, so a failure leaves the caller's replay
    // as it was.
    Replay read;
    Reader in(payload, 0);
    if (!decodePayload(in, read))
    {
        why = formatText(tr("The replay \"%s\" is damaged (its steps do not read)"), shown);
        return false;
    }
    replay = std::move(read);
    return true;
}

bool readReplay(const std::string& path, Replay& replay, std::string& why)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        why = formatText(tr("The replay \"%s\" could not be read"), path.c_str());
        return false;
    }
    std::string bytes;
    char block[65536];
    // The last block is normally short: read() then reports failure, yet gcount() still holds
    // bytes that must be kept.
    while (in.read(block, sizeof block) || in.gcount() > 0)
    {
        bytes.append(block, static_cast<size_t>(in.gcount()));
        // Checked while reading, so an oversized or endless source is dropped at most one block
        // past the limit.
        if (bytes.size() > kMaxFileSize)
        {
            why = formatText(tr("The replay \"%s\" is too large to be a Skarrow replay"), path.c_str());
            return false;
        }
    }
    // Reaching the end also stops the loop; bad() singles out a real read error, which would
    // otherwise pass for a short file.
    if (in.bad())
    {
        why = formatText(tr("The replay \"%s\" could not be read"), path.c_str());
        return false;
    }
    return decodeReplay(bytes, path, replay, why);
}

// The whole replay is encoded in memory first, and replaceFile keeps an existing file at this path
// if the write fails.
bool writeReplay(const std::string& path, const Replay& replay)
{
    return replaceFile(path, encodeReplay(replay));
}
