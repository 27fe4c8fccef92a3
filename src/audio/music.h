#pragma once
// Streams one Ogg Vorbis file through a queue of two OpenAL buffers, refilled
// once per frame by update().
#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <string>

class OggStream
{
public:
    static const int kBufferSize = 32768;

    OggStream();
    ~OggStream(); // closes a running stream quietly

    bool play(const char* path, bool loop); // null path: replay the remembered file
    bool update();
    bool stop();
    void setVolume(float volume);

    int openStream(const char* path); // 0 opened, 1 cannot open, 2 not Ogg Vorbis
    int openOggStream();
    void closeStream();
    void closeOggStream();
    bool stream(ALuint buffer);
    bool streamOGG();

    std::string path; // our own copy of the name, for restarts
    FILE* oggFile;
    OggVorbis_File oggStream;
    ALenum format;
    long rate;
    char data[kBufferSize];
    int size;
    ALuint source;
    ALuint buffers[2];
    float volume;
    bool playing;
    bool loop;
};
