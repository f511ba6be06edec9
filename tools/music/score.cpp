// The piece: chords, pads, drone, chimes and wind, mixed into one loop.
#include "tools/music/score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

constexpr double pi = 3.14159265358979323846;

// Eight chords of twelve seconds, drifting around D major with a lydian
// touch; the last one leans back into the first, so the loop never resolves
// for good and never stops.
constexpr int chordCount = 8;
constexpr int chordNotes = 4;
constexpr int64_t chordFrames = loopFrames / chordCount;
constexpr int64_t chordFadeFrames = 6 * sampleRate; // frames, chords overlap this long

struct Chord
{
    int bass;              // MIDI note
    int notes[chordNotes]; // MIDI notes, low to high
};

constexpr Chord chords[chordCount] = {
    {38, {57, 61, 64, 66}}, // D major 9
    {35, {54, 57, 62, 64}}, // B minor 11
    {43, {54, 57, 59, 62}}, // G major 9
    {33, {52, 57, 59, 64}}, // A sus 2
    {42, {54, 57, 61, 64}}, // F sharp minor 7
    {43, {54, 59, 61, 66}}, // G major 7 sharp 11
    {40, {55, 59, 62, 66}}, // E minor 9
    {33, {52, 57, 62, 64}}, // A sus 4
};

// Pads: three slightly detuned voices per note, each a soft saw-like stack
// whose upper partials open and close with a slow brightness wobble.
constexpr int padVoices = 3;
constexpr double padDetuneCents[padVoices] = {0, -5, 5};
constexpr double padVoicePans[padVoices] = {0.5, 0.2, 0.8}; // 0 left, 1 right
constexpr int padHarmonics = 8;
constexpr double padTopHz = 4000;       // Hz, no partial above
constexpr double padLevel = 0.055;      // per voice, full scale 1
constexpr double padDullest = 0.3;      // partial-to-partial amplitude ratio
constexpr double padBrightest = 0.62;  // partial-to-partial amplitude ratio
constexpr double padBreathDepth = 0.35; // share of each note's slow swell
constexpr int64_t padBreathCycles = 3;  // per loop, the slowest swell
constexpr int64_t padBreathSpread = 5;  // per loop, swells differ by up to this

constexpr double bassLevel = 0.07;      // full scale 1
constexpr double bassSecond = 0.3;      // second harmonic, relative
constexpr double bassThird = 0.08;      // third harmonic, relative

// Chimes: a soft glassy note now and then, from the chord that sounds.
constexpr double chimeFirst = 1.5;       // seconds into the loop
constexpr double chimeGapShortest = 3.5; // seconds
constexpr double chimeGapLongest = 8.0;  // seconds
constexpr double chimeAnswerChance = 0.45;
constexpr double chimeAnswerShortest = 0.5; // seconds after the first note
constexpr double chimeAnswerLongest = 1.1;  // seconds after the first note
constexpr double chimeHighChance = 0.25;    // chance of an extra octave up
// A 25 ms attack, 2.6 s to fall by 1/e, and three partials.
constexpr BellVoice chimeVoice = {0.025, 2.6, 3, {1.0, 0.2, 0.05}};
constexpr double chimeLength = 14;          // seconds rendered per note
constexpr double chimeLevel = 0.1;          // full scale 1
constexpr double chimeLowest = 69;          // MIDI note, A4

// Wind: white noise through swept band-pass filters, swelling in gusts.
struct WindLayer
{
    double lowestHz;  // centre at the bottom of the sweep
    double highestHz; // centre at the top of the sweep
    double q;
    double level;     // full scale 1
    double floor;     // share that stays between gusts
};

constexpr WindLayer windLayers[] = {
    {380, 1500, 3.2, 0.45, 0.1}, // the whistle
    {150, 520, 0.7, 0.3, 0.3},   // the hush beneath it
};

constexpr double gustShape = 1.6; // exponent, larger gives sharper gusts

// Layer sends: what plays dry and what goes into the hall.
constexpr double padDry = 1.0;
constexpr double padSend = 0.6;
constexpr double bassDry = 1.0;
constexpr double bassSend = 0.15;
constexpr double chimeDry = 0.55;
constexpr double chimeSend = 1.0;
constexpr double windDry = 1.0;
constexpr double windSend = 0.3;
constexpr double reverbGain = 0.9;

constexpr double targetPeak = 0.5; // full scale 1, room for the encoder's overshoot

constexpr uint64_t padSeed = 0x5041445321ull;
constexpr uint64_t chimeSeed = 0x4348494D45ull;
constexpr uint64_t windSeed = 0x57494E4421ull;

int64_t wrapFrame(int64_t frame)
{
    return ((frame % loopFrames) + loopFrames) % loopFrames;
}

// A chord fades in over chordFadeFrames centred on its start and out over the
// same span centred on the next chord's start; the two raised cosines add up
// to 1, so a note shared by neighbours holds steady through the change.
double chordEnvelope(int64_t offset)
{
    if (offset < chordFadeFrames)
        return 0.5 - 0.5 * std::cos(pi * offset / chordFadeFrames);
    if (offset < chordFrames)
        return 1.0;
    return 0.5 + 0.5 * std::cos(pi * (offset - chordFrames) / chordFadeFrames);
}

template <typename Voice>
void forEachChordFrame(int chord, Voice voice)
{
    int64_t first = chord * chordFrames - chordFadeFrames / 2;

    for (int64_t offset = 0; offset < chordFrames + chordFadeFrames; offset++)
        voice(wrapFrame(first + offset), chordEnvelope(offset));
}

double rms(const std::vector<float> &samples)
{
    double sum = 0;

    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / samples.size());
}

void reportLevel(const char *name, const StereoBuffer &buffer)
{
    double level = std::sqrt((std::pow(rms(buffer.left), 2) + std::pow(rms(buffer.right), 2)) / 2);

    printf("  %-6s RMS %6.1f dBFS (before scaling)\n", name, 20 * std::log10(level));
}

struct PadPartial
{
    int64_t cycles;
    double phase;
    double left;
    double right;
};

StereoBuffer renderPads()
{
    StereoBuffer out = silentBuffer();
    Random random{padSeed};
    Wobble brightness = makeWobble(random, {2, 3, 5, 7});

    for (int c = 0; c < chordCount; c++)
    {
        for (int note : chords[c].notes)
        {
            // Everything here depends on the pitch alone, so a note that two
            // neighbouring chords share is one unbroken sound.
            PadPartial partials[padVoices][padHarmonics];
            // Counted at the sharpest voice so every voice stops below the top.
            int count = std::min(padHarmonics, static_cast<int>(padTopHz / midiToHz(note + padDetuneCents[2] / 100)));
            int64_t breathCycles = padBreathCycles + note % padBreathSpread;
            double breathPhase = hashedPhase(note, 0, 1);

            for (int v = 0; v < padVoices; v++)
            {
                double hz = midiToHz(note + padDetuneCents[v] / 100);
                double left;
                double right;

                panGains(padVoicePans[v], left, right);
                for (int h = 0; h < count; h++)
                    partials[v][h] = {loopCycles(hz * (h + 1)), hashedPhase(note, v, h), left, right};
            }
            forEachChordFrame(c, [&](int64_t n, double envelope) {
                double ratio = padDullest + (padBrightest - padDullest) * (0.5 + 0.5 * wobbleAt(brightness, n));
                double breath = 1 - padBreathDepth * (0.5 + 0.5 * loopSine(breathCycles, n, breathPhase));
                double gain = padLevel * envelope * breath;
                double left = 0;
                double right = 0;

                for (int v = 0; v < padVoices; v++)
                {
                    double amplitude = gain;
                    double sum = 0;

                    for (int h = 0; h < count; h++)
                    {
                        sum += amplitude / (h + 1) * loopSine(partials[v][h].cycles, n, partials[v][h].phase);
                        amplitude *= ratio;
                    }
                    left += sum * partials[v][0].left;
                    right += sum * partials[v][0].right;
                }
                out.left[n] += static_cast<float>(left);
                out.right[n] += static_cast<float>(right);
            });
        }
    }
    return out;
}

StereoBuffer renderBass()
{
    StereoBuffer out = silentBuffer();

    for (int c = 0; c < chordCount; c++)
    {
        int note = chords[c].bass;
        int64_t cycles = loopCycles(midiToHz(note));
        double phase = hashedPhase(note, 7, 1);

        forEachChordFrame(c, [&](int64_t n, double envelope) {
            double s = loopSine(cycles, n, phase) + bassSecond * loopSine(2 * cycles, n, 2 * phase) +
                       bassThird * loopSine(3 * cycles, n, 3 * phase);
            float value = static_cast<float>(bassLevel * envelope * s);

            out.left[n] += value;
            out.right[n] += value;
        });
    }
    return out;
}

// One chime note, written around the loop so a tail that runs past the end
// rings on at the start.
void addChime(StereoBuffer &out, double startSecond, double note, double velocity, double pan)
{
    int64_t start = static_cast<int64_t>(startSecond * sampleRate);
    int64_t length = static_cast<int64_t>(chimeLength * sampleRate);
    double hz = midiToHz(note);
    double left;
    double right;

    panGains(pan, left, right);
    for (int64_t i = 0; i < length; i++)
    {
        double t = static_cast<double>(i) / sampleRate;
        double value = bellAt(chimeVoice, hz, t, chimeLevel * velocity);
        int64_t n = wrapFrame(start + i);

        out.left[n] += static_cast<float>(value * left);
        out.right[n] += static_cast<float>(value * right);
    }
}

double chimePitch(Random &random, double second)
{
    const Chord &chord = chords[static_cast<int64_t>(second * sampleRate) / chordFrames % chordCount];
    double note = chord.notes[static_cast<int>(nextUnit(random) * chordNotes)] + 12;

    if (note < chimeLowest)
        note += 12;
    if (nextUnit(random) < chimeHighChance)
        note += 12;
    return note;
}

StereoBuffer renderChimes()
{
    StereoBuffer out = silentBuffer();
    Random random{chimeSeed};

    for (double second = chimeFirst; second < loopSeconds;
         second += nextRange(random, chimeGapShortest, chimeGapLongest))
    {
        addChime(out, second, chimePitch(random, second), nextRange(random, 0.6, 1.0),
                 nextRange(random, 0.25, 0.75));
        if (nextUnit(random) < chimeAnswerChance)
        {
            double answer = second + nextRange(random, chimeAnswerShortest, chimeAnswerLongest);

            addChime(out, answer, chimePitch(random, answer), nextRange(random, 0.4, 0.7),
                     nextRange(random, 0.2, 0.8));
        }
    }
    return out;
}

void renderWindChannel(std::vector<float> &out, const WindLayer &layer, const Wobble &gust, uint64_t seed)
{
    Random sweepRandom{seed};
    Wobble sweep = makeWobble(sweepRandom, {3, 5, 8, 13});
    double octaves = std::log2(layer.highestHz / layer.lowestHz);
    SvFilter filter;

    // The noise is drawn afresh from the same seed for each of two passes, so
    // it repeats with the loop; the filter runs on through the first pass and
    // reaches the start of the second already settled.
    for (int pass = 0; pass < 2; pass++)
    {
        Random noise{seed ^ 0xA5A5A5A5ull};

        for (int64_t n = 0; n < loopFrames; n++)
        {
            double white = 2 * nextUnit(noise) - 1;
            double centre = layer.lowestHz * std::exp2(octaves * (0.5 + 0.5 * wobbleAt(sweep, n)));
            // The band output peaks at q; dividing it out keeps the level
            // independent of the resonance.
            double band = runFilter(filter, white, centre, layer.q).band / layer.q;
            double swell = std::pow(0.5 + 0.5 * wobbleAt(gust, n), gustShape);
            double amount = layer.floor + (1 - layer.floor) * swell;

            if (pass == 1)
                out[n] += static_cast<float>(layer.level * amount * band);
        }
    }
}

StereoBuffer renderWind()
{
    StereoBuffer out = silentBuffer();
    Random random{windSeed};

    for (const WindLayer &layer : windLayers)
    {
        // Both sides share the gusts but sweep apart, which spreads the wind
        // across the stereo field.
        Wobble gust = makeWobble(random, {2, 4, 7, 11});

        renderWindChannel(out.left, layer, gust, nextBits(random));
        renderWindChannel(out.right, layer, gust, nextBits(random));
    }
    return out;
}

} // namespace

StereoBuffer renderTrack()
{
    StereoBuffer pads = renderPads();
    StereoBuffer bass = renderBass();
    StereoBuffer chimes = renderChimes();
    StereoBuffer wind = renderWind();
    StereoBuffer mix = silentBuffer();
    StereoBuffer send = silentBuffer();

    reportLevel("pads", pads);
    reportLevel("bass", bass);
    reportLevel("chimes", chimes);
    reportLevel("wind", wind);

    addScaled(pads, padDry, mix);
    addScaled(bass, bassDry, mix);
    addScaled(chimes, chimeDry, mix);
    addScaled(wind, windDry, mix);
    addScaled(pads, padSend, send);
    addScaled(bass, bassSend, send);
    addScaled(chimes, chimeSend, send);
    addScaled(wind, windSend, send);
    addReverb(send, reverbGain, mix);
    scaleToPeak(mix, targetPeak);
    return mix;
}
