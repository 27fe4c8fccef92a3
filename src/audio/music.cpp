#include "music.h"

#include "sound.h"
#include "text/translate.h"

#include <cstring>

OggStream::OggStream()
    : oggFile(nullptr), format(AL_FORMAT_STEREO16), rate(0), size(0), source(0), buffers{0, 0},
      volume(1.0f), playing(false), loop(false)
{
    std::memset(&oggStream, 0, sizeof oggStream);
    Sounds::initialise();
}

OggStream::~OggStream()
{
    if (playing)
        closeStream();
}

bool OggStream::play(const char* name, bool loop)
{
    if (name && name != path.c_str())
        path = name;
    // Without a device the game runs silently; Sounds has said so already.
    if (path.empty() || !Sounds::context)
        return false;
    std::printf("Opening stream %s - ", path.c_str());
    this->loop = loop;
    if (playing)
        closeStream();
    const int opened = openStream(path.c_str());
    if (opened != 0)
    {
        std::printf(opened == 1 ? "Failed to open file %s\n" : "Invalid file %s\n", path.c_str());
        return false;
    }
    int filled = 0;
    if (stream(buffers[0]))
        filled = stream(buffers[1]) ? 2 : 1;
    if (filled == 0)
    {
        // A valid file without a single sample: nothing to play or loop.
        closeStream();
        std::printf(tr("Invalid file %s\n"), path.c_str());
        return false;
    }
    alSourceQueueBuffers(source, filled, buffers);
    alSourcef(source, AL_GAIN, volume);
    alSourcePlay(source);
    playing = true;
    std::printf("success\n");
    return true;
}

bool OggStream::update()
{
    if (!playing)
        return false;
    bool refilled = true;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        refilled = stream(buffer);
        if (!refilled)
            break;
        alSourceQueueBuffers(source, 1, &buffer);
    }
    if (!refilled)
    {
        if (loop)
            play(nullptr, true); // a stream that cannot rewind starts over from a new open
        else
            stop();
        return false;
    }
    ALint state = AL_PLAYING;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING)
        alSourcePlay(source); // the queue ran dry during a long frame
    return true;
}

bool OggStream::stop()
{
    if (playing)
        closeStream();
    std::printf("Music end\n");
    return true;
}

void OggStream::setVolume(float value)
{
    volume = value;
    if (source != 0)
        alSourcef(source, AL_GAIN, value);
}

int OggStream::openStream(const char* name)
{
    oggFile = std::fopen(name, "rb");
    if (!oggFile)
        return 1;
    // The decoder comes first, so a file that is not Ogg Vorbis leaves
    // no source or buffers behind.
    if (openOggStream() != 0)
        return 2;
    alGenBuffers(2, buffers);
    alGenSources(1, &source);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSource3f(source, AL_VELOCITY, 0, 0, 0);
    alSource3f(source, AL_DIRECTION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    return 0;
}

int OggStream::openOggStream()
{
    if (ov_open(oggFile, &oggStream, nullptr, 0) < 0)
    {
        std::fclose(oggFile); // a failed ov_open leaves the file to us
        oggFile = nullptr;
        return 2;
    }
    vorbis_info* info = ov_info(&oggStream, -1);
    rate = info->rate;
    format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    return 0;
}

void OggStream::closeStream()
{
    alSourceStop(source);
    closeOggStream();
    // The source goes first: buffers still queued on it cannot be deleted.
    alDeleteSources(1, &source);
    alDeleteBuffers(2, buffers);
    source = 0;
    buffers[0] = buffers[1] = 0;
    playing = false;
}

void OggStream::closeOggStream()
{
    ov_clear(&oggStream); // also closes the file
    oggFile = nullptr;
}

bool OggStream::stream(ALuint buffer)
{
    if (!streamOGG())
        return false;
    alBufferData(buffer, format, data, size, ALsizei(rate));
    return true;
}

bool OggStream::streamOGG()
{
    size = 0;
    // A file that declares no samples is not read at all: libvorbisfile reads
    // past its own buffers when asked to decode or rewind one.
    const bool seekable = ov_seekable(&oggStream) != 0;
    if (seekable && ov_pcm_total(&oggStream, -1) <= 0)
        return false;
    int sizeAtRewind = -1;
    while (size < kBufferSize)
    {
        int section = 0;
        const long got = ov_read(&oggStream, data + size, kBufferSize - size, 0, 2, 1, &section);
        if (got > 0)
        {
            size += int(got);
            continue;
        }
        if (got < 0)
        {
            std::printf("Stream Error %ld\n", got);
            break;
        }
        // End of the file: a looping stream goes on from its start inside
        // this very buffer, so the joint has no gap. A rewind that brought no
        // samples ends the fill rather than spin.
        if (!loop || !seekable || size == sizeAtRewind)
            break;
        sizeAtRewind = size;
        if (ov_raw_seek_lap(&oggStream, 0) != 0)
            break;
    }
    return size > 0;
}
