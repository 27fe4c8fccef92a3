#include "sound.h"
#include "text/translate.h"

#include <AL/efx.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

ALCdevice* Sounds::device = nullptr;
ALCcontext* Sounds::context = nullptr;
bool Sounds::silent = false;
std::list<ALuint> Sounds::sources;
std::list<Sound*> Sounds::sounds;
std::map<std::string, Sounds::SoundFile*> Sounds::files;
SoundId Sounds::lastId = 0;
float Sounds::effectsVolume = 1.0f;

namespace
{
const uint16_t kFormatPcm = 1;
const uint16_t kFormatExtensible = 0xFFFE;
// The extensible format chunk keeps the real format tag in the first two
// bytes of its sub-format GUID, 24 bytes into the chunk.
const uint32_t kSubFormatOffset = 24;
const uint32_t kMaxFormatBytes = 40;

uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

uint32_t le32(const unsigned char* p) { return uint32_t(le16(p)) | uint32_t(le16(p + 2)) << 16; }

// Where the format and the samples of a WAV file are, found by walking its
// chunks rather than trusting the canonical layout: extended format chunks and
// LIST chunks before the data are common.
struct WavLayout
{
    unsigned char format[kMaxFormatBytes];
    uint32_t formatSize = 0; // bytes of the format chunk read into format
    bool hasFormat = false;
    bool hasData = false;
    long dataOffset = 0;
    uint32_t dataSize = 0; // as declared; may claim more than the file holds
};

long fileLength(FILE* f)
{
    std::fseek(f, 0, SEEK_END);
    const long length = std::ftell(f);
    std::rewind(f);
    return length;
}

WavLayout findChunks(FILE* f, long length)
{
    WavLayout layout;
    long at = 12; // after "RIFF", its size and "WAVE"
    while (at + 8 <= length && !(layout.hasFormat && layout.hasData))
    {
        unsigned char header[8];
        if (std::fseek(f, at, SEEK_SET) != 0 || std::fread(header, 1, 8, f) != 8)
            break;
        const uint32_t size = le32(header + 4);
        const long body = at + 8;
        if (!layout.hasFormat && std::memcmp(header, "fmt ", 4) == 0)
        {
            const uint32_t wanted = std::min(size, kMaxFormatBytes);
            layout.formatSize = uint32_t(std::fread(layout.format, 1, wanted, f));
            layout.hasFormat = layout.formatSize >= 16;
        }
        else if (!layout.hasData && std::memcmp(header, "data", 4) == 0)
        {
            layout.hasData = true;
            layout.dataOffset = body;
            layout.dataSize = size;
        }
        at = body + long(size) + long(size & 1); // chunks are padded to even sizes
    }
    return layout;
}

ALenum chooseFormat(int bits, int channels)
{
    if (bits == 8 && channels == 1)
        return AL_FORMAT_MONO8;
    if (bits == 8 && channels == 2)
        return AL_FORMAT_STEREO8;
    if (bits == 16 && channels == 1)
        return AL_FORMAT_MONO16;
    if (bits == 16 && channels == 2)
        return AL_FORMAT_STEREO16;
    return 0;
}

// Sounds has no shutdown of its own: at exit it gives back all it holds, so
// OpenAL does not complain of a device left open, a recording output gets its
// final sizes, and leak checkers see nothing left over.
void releaseAtExit()
{
    for (Sound* sound : Sounds::sounds)
        delete sound;
    Sounds::sounds.clear();
    if (Sounds::context)
    {
        // Sources first: a buffer still attached to one cannot be deleted.
        for (ALuint source : Sounds::sources)
            alDeleteSources(1, &source);
        for (auto& entry : Sounds::files)
            if (entry.second && entry.second->buffer != 0)
                alDeleteBuffers(1, &entry.second->buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Sounds::context);
        alcCloseDevice(Sounds::device);
    }
    Sounds::sources.clear();
    for (auto& entry : Sounds::files)
    {
        if (entry.second)
            delete[] entry.second->data;
        delete entry.second;
    }
    Sounds::files.clear();
    Sounds::context = nullptr;
    Sounds::device = nullptr;
    Sounds::silent = true; // anything played after this is a quiet no-op
}

// Reads the samples, never more than the file holds, cut to whole frames
// because OpenAL refuses a partial one.
void readSamples(FILE* f, long length, const WavLayout& layout, int frameBytes,
                 Sounds::SoundFile* sf)
{
    if (!layout.hasData || layout.dataOffset >= length)
        return;
    uint32_t size = uint32_t(std::min<long>(layout.dataSize, length - layout.dataOffset));
    size -= size % uint32_t(frameBytes);
    if (size == 0 || std::fseek(f, layout.dataOffset, SEEK_SET) != 0)
        return;
    sf->data = new unsigned char[size]();
    sf->size = uint32_t(std::fread(sf->data, 1, size, f));
    sf->size -= sf->size % uint32_t(frameBytes);
    if (sf->size == 0)
    {
        delete[] sf->data; // the file shrank under us: keep no empty block
        sf->data = nullptr;
    }
}
} // namespace

void Sounds::initialise()
{
    if (context || silent)
        return;
    static const bool releasing = std::atexit(releaseAtExit) == 0;
    (void)releasing;
    device = alcOpenDevice(nullptr);
    // No effect slots are ever made, so no voice needs room for a send to one:
    // OpenAL Soft keeps that room for each of its 256 voices, 0.8 MB in all.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    context = device ? alcCreateContext(device, attributes) : nullptr;
    if (context && alcMakeContextCurrent(context))
    {
        std::printf("Initialised\n");
        return;
    }
    if (context)
        alcDestroyContext(context);
    if (device)
        alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    silent = true;
    std::printf("%s", tr("No audio device: playing without sound\n"));
}

SoundId Sounds::play(const char* file, bool loop, float* position, float* velocity, float gain,
                     float pitch, const SoundPlacement& placement)
{
    if (!context)
        initialise();
    if (!context || !file)
        return 0;
    SoundFile* sf = load(file);
    if (!sf)
        return 0;
    cleanup();
    Sound* sound = new Sound(sf);
    sound->placement = placement;
    if (sound->play(loop, position, velocity, gain, pitch))
    {
        if (++lastId == 0)
            lastId = 1; // 0 names no effect
        sound->id = lastId;
        sounds.push_back(sound);
        return sound->id;
    }
    std::printf(tr("Failed to play sound %s\n"), file);
    delete sound;
    return 0;
}

Sound* Sounds::find(SoundId id)
{
    if (id == 0)
        return nullptr;
    for (Sound* sound : sounds)
        if (sound->id == id)
            return sound;
    return nullptr;
}

void Sounds::stop(SoundId id)
{
    if (Sound* sound = find(id))
        sound->stop();
}

bool Sounds::playing(SoundId id)
{
    const Sound* sound = find(id);
    if (!sound)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(sound->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

ALuint Sounds::sourceOf(SoundId id)
{
    const Sound* sound = find(id);
    return sound ? sound->source : 0;
}

void Sounds::listener(float* position, float* orientation, float* velocity)
{
    if (!context)
        return;
    if (position)
        alListenerfv(AL_POSITION, position);
    if (orientation)
        alListenerfv(AL_ORIENTATION, orientation);
    if (velocity)
        alListenerfv(AL_VELOCITY, velocity);
}

void Sounds::setEffectsVolume(float volume)
{
    effectsVolume = volume;
    if (!context)
        return;
    for (Sound* sound : sounds)
        alSourcef(sound->source, AL_GAIN, sound->gain * volume);
}

Sounds::SoundFile* Sounds::load(const char* file)
{
    auto found = files.find(file);
    SoundFile* sf = nullptr;
    if (found != files.end())
        sf = found->second;
    else
    {
        sf = loadWAV(file);
        files[file] = sf; // also a failure, so a bad file is read only once
        if (sf)
        {
            alGetError(); // report only what this upload causes
            alGenBuffers(1, &sf->buffer);
            std::printf("Gen: %d\n", alGetError());
            alBufferData(sf->buffer, sf->format, sf->data, ALsizei(sf->size), sf->frequency);
            std::printf("Set: %d\n", alGetError());
            delete[] sf->data;
            sf->data = nullptr;
        }
    }
    return sf && sf->buffer != 0 ? sf : nullptr;
}

Sounds::SoundFile* Sounds::loadWAV(const char* file)
{
    FILE* f = std::fopen(file, "rb");
    if (!f)
        return nullptr;
    const long length = fileLength(f);
    unsigned char riff[12];
    const size_t got = std::fread(riff, 1, sizeof riff, f);
    const char* problem = nullptr;
    if (got < 4 || std::memcmp(riff, "RIFF", 4) != 0)
        problem = "Not a RIFF file.";
    else if (got < 12 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        problem = "Not a WAVE file.";
    WavLayout layout;
    if (!problem)
        layout = findChunks(f, length);
    if (!problem && !layout.hasFormat)
        problem = "Not a WAVE file.";
    if (problem)
    {
        std::printf("%s\n", problem);
        std::fclose(f);
        return nullptr;
    }

    uint16_t tag = le16(layout.format);
    if (tag == kFormatExtensible && layout.formatSize >= kSubFormatOffset + 2)
        tag = le16(layout.format + kSubFormatOffset);
    const int channels = le16(layout.format + 2);
    SoundFile* sf = new SoundFile();
    sf->frequency = ALint(le32(layout.format + 4));
    sf->bits = short(le16(layout.format + 14));
    sf->format = chooseFormat(sf->bits, channels);
    if (tag != kFormatPcm || sf->format == 0)
    {
        if (tag != kFormatPcm)
            std::printf("Not PCM WAV file.\n");
        else
            std::printf("Unsupported bits per sample or number of channels (bits=%d channels=%d)\n",
                        sf->bits, channels);
        delete sf;
        std::fclose(f);
        return nullptr;
    }
    readSamples(f, length, layout, channels * sf->bits / 8, sf);
    std::fclose(f);
    return sf;
}

ALuint Sounds::getSource()
{
    for (ALuint source : sources)
    {
        ALint state = AL_PLAYING;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING)
            return source;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0)
        return 0; // a failed name never enters the pool
    sources.push_back(source);
    return source;
}

void Sounds::cleanup()
{
    for (auto it = sounds.begin(); it != sounds.end();)
    {
        ALint state = AL_STOPPED;
        alGetSourcei((*it)->source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
        {
            ++it;
            continue;
        }
        delete *it;
        it = sounds.erase(it);
    }
}

Sound::Sound(Sounds::SoundFile* file) : source(0), file(file), id(0), gain(1.0f) {}

bool Sound::play(bool loop, float* position, float* velocity, float gain, float pitch)
{
    source = Sounds::getSource();
    if (source == 0)
        return false;
    float origin[3] = {0, 0, 0};
    this->gain = gain;
    alSourcei(source, AL_BUFFER, ALint(file->buffer));
    alSourcef(source, AL_GAIN, gain * Sounds::effectsVolume);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcefv(source, AL_POSITION, position ? position : origin);
    alSourcefv(source, AL_VELOCITY, velocity ? velocity : origin);
    // Set on every play, before it starts, so a reused source keeps nothing.
    alSourcei(source, AL_SOURCE_RELATIVE, placement.onListener ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_REFERENCE_DISTANCE, placement.reach);
    alSourcePlay(source);
    return true;
}

void Sound::stop()
{
    if (source != 0)
        alSourceStop(source);
}
