#pragma once
// Sound effects from PCM WAV files through OpenAL: one device and context for
// the whole program, a pool of reused sources, and a cache of loaded files.
#include <AL/al.h>
#include <AL/alc.h>

#include <list>
#include <map>
#include <string>

class Sound;

class Sounds
{
public:
    struct SoundFile
    {
        ALint frequency;
        short bits;
        unsigned char* data;
        unsigned int size;
        ALenum format;
        ALuint buffer;
    };

    // Opens the default device once. Without one the game goes on in silence:
    // the first failure says so, and every later call returns at once.
    static void initialise();
    static Sound* play(const char* file, bool loop, float* position, float* velocity, float gain,
                       float pitch);
    static void listener(float* position, float* orientation, float* velocity);
    static SoundFile* load(const char* file);
    static SoundFile* loadWAV(const char* file);
    static ALuint getSource();
    static void cleanup();

    static ALCdevice* device;
    static ALCcontext* context;
    static bool silent; // no device could be opened; sound stays off for the run
    static std::list<ALuint> sources;
    static std::list<Sound*> sounds;
    static std::map<std::string, SoundFile*> files;
};

// One started effect on a pooled source.
class Sound
{
public:
    explicit Sound(Sounds::SoundFile* file);
    bool play(bool loop, float* position, float* velocity, float gain, float pitch);
    void stop();

    ALuint source;
    Sounds::SoundFile* file;
};
