#pragma once
// Sound effects from PCM WAV files through OpenAL: one device and context for
// the whole program, a pool of reused sources, and a cache of loaded files.
#include <AL/al.h>
#include <AL/alc.h>

#include <list>
#include <map>
#include <string>

class Sound;

// Names one started effect; 0 names none. Ids are never reused in a run, so an
// id kept after its effect has ended, when its Sound is freed and its source
// plays another effect, simply names nothing: stopping it does nothing.
typedef unsigned int SoundId;

// Where an effect sits, besides its position. OpenAL hears a source at full
// gain up to `reach` and fades it beyond (at twice the reach, half as loud);
// one on the listener goes wherever the listener goes, and the position given
// is then an offset from the ears.
struct SoundPlacement
{
    bool onListener = false;
    float reach = 1.0f; // world units
};

// The shot and the forest: heard at the ears, whatever the listener does.
const SoundPlacement kAtListener{true, 1.0f};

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
    static SoundId play(const char* file, bool loop, float* position, float* velocity, float gain,
                        float pitch, const SoundPlacement& placement = SoundPlacement());
    // Stops the effect if it is still listed; a finished or unknown one is left alone.
    static void stop(SoundId id);
    // The effect is still sounding (a loop until it is stopped).
    static bool playing(SoundId id);
    // The source the effect plays on while it is listed, else 0.
    static ALuint sourceOf(SoundId id);
    static void listener(float* position, float* orientation, float* velocity);
    // Sets effectsVolume and applies it at once to the effects still sounding.
    static void setEffectsVolume(float volume);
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
    static SoundId lastId; // the id of the latest effect started
    // The player's effects volume: every effect sounds at its own gain times this.
    static float effectsVolume;

private:
    static Sound* find(SoundId id);
};

// One started effect on a pooled source; Sounds owns it and frees it once it has
// ended, so callers hold its id, never the object.
class Sound
{
public:
    explicit Sound(Sounds::SoundFile* file);
    bool play(bool loop, float* position, float* velocity, float gain, float pitch);
    void stop();

    ALuint source;
    Sounds::SoundFile* file;
    SoundId id;
    SoundPlacement placement; // set before play
    float gain; // as asked for, before the effects volume
};
