// The background music: a calm A minor piece for pad, bass, plucked arpeggio
// and a lead voice, composed here note by note and rendered into a loop whose
// end runs straight into its beginning.
#include "generators.h"
#include "ogg_writer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace
{
const int kRate = 44100;
const double kBeat = 60.0 / 90.0; // 90 beats per minute
const int kBeatsPerBar = 4;
const int kBars = 24; // 64 s
const int kTableSize = 4096;
const float kQuality = 0.2f;

// One bar's chord: three voices for the pad and the arpeggio, and a bass root.
struct Chord
{
    int voices[3];
    int bass;
};

// Am F C G Am F G E, voiced close around middle C so the pad moves smoothly.
const Chord kProgression[8] = {
    {{57, 60, 64}, 45}, {{57, 60, 65}, 41}, {{55, 60, 64}, 48}, {{55, 59, 62}, 43},
    {{57, 60, 64}, 45}, {{57, 60, 65}, 41}, {{55, 59, 62}, 43}, {{56, 59, 64}, 40},
};

struct MelodyNote
{
    int bar; // within the eight-bar phrase
    double beat;
    double beats;
    int note;
};

// The melody is two eight-bar phrases with the same four-bar opening: a
// question, then the answer, a higher and calmer close that leads home.
const MelodyNote kOpening[] = {
    {0, 0, 1.5, 76}, {0, 1.5, 0.5, 74}, {0, 2, 1, 72},   {0, 3, 1, 69},
    {1, 0, 2, 72},   {1, 2, 1, 69},     {1, 3, 1, 72},   {2, 0, 1.5, 67},
    {2, 1.5, 0.5, 69}, {2, 2, 1, 72},   {2, 3, 1, 76},   {3, 0, 3, 74},
    {3, 3, 1, 71},
};

const MelodyNote kQuestionClose[] = {
    {4, 0, 1, 72},   {4, 1, 1, 76},     {4, 2, 1.5, 81},   {4, 3.5, 0.5, 79},
    {5, 0, 1.5, 77}, {5, 1.5, 0.5, 76}, {5, 2, 2, 72},     {6, 0, 1.5, 74},
    {6, 1.5, 0.5, 71}, {6, 2, 2, 67},   {7, 0, 2, 71},     {7, 2, 2, 68},
};

const MelodyNote kAnswerClose[] = {
    {4, 0, 1, 69},   {4, 1, 1, 72},     {4, 2, 2, 76},     {5, 0, 1.5, 81},
    {5, 1.5, 0.5, 77}, {5, 2, 1, 76},   {5, 3, 1, 72},     {6, 0, 2, 74},
    {6, 2, 1, 71},   {6, 3, 1, 67},     {7, 0, 3, 68},     {7, 3, 1, 71},
};

// The order of the arpeggio over a bar of eighths: indices into the chord's
// voices, 3 being the lowest voice an octave up.
const int kArpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 1};

// A single-cycle waveform made of the given harmonic amplitudes.
struct Wavetable
{
    explicit Wavetable(std::initializer_list<float> harmonics) : samples(kTableSize + 1)
    {
        const double twoPi = 2.0 * irr::core::PI64;
        for (int i = 0; i <= kTableSize; ++i)
        {
            double value = 0;
            int k = 1;
            for (float amplitude : harmonics)
                value += amplitude * std::sin(twoPi * k++ * i / kTableSize);
            samples[i] = float(value);
        }
    }

    float at(double phase) const // phase in table steps, 0..kTableSize
    {
        const int i = int(phase);
        const float f = float(phase - i);
        return samples[i] + (samples[i + 1] - samples[i]) * f;
    }

    std::vector<float> samples;
};

// Attack, decay towards a sustain level while held, then a linear release.
struct Envelope
{
    double attack;
    double decay; // time constant, seconds
    double sustain;
    double release;
};

// Steps an envelope one frame at a time; the decay is a running product, as
// an exp() per frame of every note is most of the time the tool would take.
class EnvelopeWalk
{
public:
    EnvelopeWalk(const Envelope& envelope, double held)
        : envelope(envelope), held(held), fall(std::exp(-1.0 / (envelope.decay * kRate)))
    {
    }

    double next()
    {
        const double t = double(frame++) / kRate;
        double level;
        if (t < envelope.attack)
            level = t / envelope.attack;
        else
        {
            level = envelope.sustain + (1 - envelope.sustain) * excess;
            excess *= fall;
        }
        if (t > held)
            level *= std::max(0.0, 1 - (t - held) / envelope.release);
        return level;
    }

private:
    const Envelope& envelope;
    double held;
    double fall;
    double excess = 1;
    long frame = 0;
};

struct Voice
{
    const Wavetable& table;
    Envelope envelope;
    float gain;
    double vibrato; // relative depth at 5 Hz
};

double frequency(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A stereo loop; everything written past its end wraps to the start, so the
// tails of the last notes sound over the first ones exactly as on any other bar.
class Loop
{
public:
    explicit Loop(int frames) : left(frames), right(frames) {}

    void note(const Voice& voice, double start, double held, double pitch, float pan)
    {
        const int frames = int(left.size());
        const int first = int(start * kRate);
        const int length = int((held + voice.envelope.release) * kRate);
        const double step = frequency(pitch) * kTableSize / kRate;
        const float leftGain = voice.gain * float(std::sqrt(0.5 * (1 - pan)));
        const float rightGain = voice.gain * float(std::sqrt(0.5 * (1 + pan)));
        EnvelopeWalk envelope(voice.envelope, held);
        double phase = 0;
        for (int i = 0; i < length; ++i)
        {
            const float value = voice.table.at(phase) * float(envelope.next());
            const int at = (first + i) % frames;
            left[at] += value * leftGain;
            right[at] += value * rightGain;
            double wobble = 1;
            if (voice.vibrato != 0)
            {
                const double t = double(i) / kRate;
                wobble += voice.vibrato * std::sin(2 * irr::core::PI64 * 5.0 * t) * std::min(1.0, t);
            }
            phase += step * wobble;
            while (phase >= kTableSize)
                phase -= kTableSize;
        }
    }

    // A ping-pong echo, wrapped like the notes.
    void echo(double delay, float feedback)
    {
        const int frames = int(left.size());
        const int offset = int(delay * kRate);
        std::vector<float> dryLeft = left, dryRight = right;
        for (int i = 0; i < frames; ++i)
        {
            const int once = (i + frames - offset) % frames;
            const int twice = (i + frames - 2 * offset % frames) % frames;
            left[i] += feedback * dryRight[once] + feedback * feedback * dryLeft[twice];
            right[i] += feedback * dryLeft[once] + feedback * feedback * dryRight[twice];
        }
    }

    std::vector<float> interleaved(float peak) const
    {
        float loudest = 1e-6f;
        for (size_t i = 0; i < left.size(); ++i)
            loudest = std::max(loudest, std::max(std::fabs(left[i]), std::fabs(right[i])));
        std::vector<float> out(left.size() * 2);
        for (size_t i = 0; i < left.size(); ++i)
        {
            out[2 * i] = left[i] * peak / loudest;
            out[2 * i + 1] = right[i] * peak / loudest;
        }
        return out;
    }

    std::vector<float> left, right;
};

double barStart(int bar) { return bar * kBeatsPerBar * kBeat; }

void playChords(Loop& loop, const Voice& pad, const Voice& bass)
{
    const double bar = kBeatsPerBar * kBeat;
    for (int b = 0; b < kBars; ++b)
    {
        const Chord& chord = kProgression[b % 8];
        for (int v = 0; v < 3; ++v)
        {
            // Two slightly detuned copies, one each side, for a wide soft pad.
            loop.note(pad, barStart(b), bar, chord.voices[v] - 0.05, -0.6f);
            loop.note(pad, barStart(b), bar, chord.voices[v] + 0.05, 0.6f);
        }
        loop.note(bass, barStart(b), 2 * kBeat - 0.1, chord.bass, 0);
        loop.note(bass, barStart(b) + 2 * kBeat, 1.5 * kBeat, chord.bass, 0);
        loop.note(bass, barStart(b) + 3.5 * kBeat, 0.4 * kBeat, chord.bass + 12, 0);
    }
}

void playArpeggio(Loop& loop, const Voice& pluck)
{
    for (int b = 0; b < kBars; ++b)
    {
        const Chord& chord = kProgression[b % 8];
        for (int step = 0; step < 8; ++step)
        {
            const int index = kArpeggio[step];
            const int note = index == 3 ? chord.voices[0] + 12 : chord.voices[index];
            const float pan = step % 2 == 0 ? -0.35f : 0.35f;
            loop.note(pluck, barStart(b) + step * kBeat / 2, kBeat / 2, note + 12, pan);
        }
    }
}

template <size_t N>
void playPhrase(Loop& loop, const Voice& lead, const MelodyNote (&phrase)[N], int firstBar)
{
    for (const MelodyNote& n : phrase)
        loop.note(lead, barStart(firstBar + n.bar) + n.beat * kBeat, n.beats * kBeat * 0.92,
                  n.note, 0.1f);
}

std::vector<float> compose()
{
    const Wavetable padWave({1.0f, 0.5f, 0.3f, 0.18f, 0.1f, 0.06f});
    const Wavetable bassWave({1.0f, 0.35f, 0.1f});
    const Wavetable pluckWave({1.0f, 0.55f, 0.25f, 0.12f, 0.05f});
    const Wavetable leadWave({1.0f, 0.08f, 0.16f, 0.03f});

    const Voice pad{padWave, {0.7, 2.0, 0.7, 1.2}, 0.05f, 0};
    const Voice bass{bassWave, {0.015, 0.35, 0.6, 0.15}, 0.22f, 0};
    const Voice pluck{pluckWave, {0.004, 0.22, 0.0, 0.25}, 0.07f, 0};
    const Voice lead{leadWave, {0.04, 0.8, 0.75, 0.3}, 0.13f, 0.003};

    Loop loop(int(kBars * kBeatsPerBar * kBeat * kRate + 0.5));
    playChords(loop, pad, bass);
    playArpeggio(loop, pluck);
    playPhrase(loop, lead, kOpening, 8);
    playPhrase(loop, lead, kQuestionClose, 8);
    playPhrase(loop, lead, kOpening, 16);
    playPhrase(loop, lead, kAnswerClose, 16);
    loop.echo(kBeat * 0.75, 0.3f);
    return loop.interleaved(0.85f);
}
} // namespace

bool generateMusic(const AssetContext& ctx)
{
    return writeOggVorbis(ctx.path(asset::kMusic), compose(), 2, kRate, kQuality);
}
