// The body's sounds: a breath that rises a fourth, from A to D, for a jump; a
// soft low D with a puff of dust for a landing; and for the settling a bell
// run down the scale onto D over a low open fifth, the rest the track never
// comes to.
#include "tools/music/effects.h"

#include <cmath>
#include <iterator>

namespace
{

constexpr double pi = 3.14159265358979323846;
constexpr double middle = 0.5; // pan: as much left as right

// Jump: a sine gliding up from A4 to D5 with a faint second partial, and a
// breath of noise whose band rises with it.
constexpr double jumpSeconds = 0.45;
constexpr double jumpFromNote = 69;    // MIDI, A4
constexpr double jumpToNote = 74;      // MIDI, D5
constexpr double jumpGlide = 0.03;     // seconds for the glide to close by 1/e
constexpr double jumpAttack = 0.012;   // seconds
constexpr double jumpDecay = 0.07;     // seconds to fall by 1/e
constexpr double jumpSecond = 0.2;     // second partial, relative
constexpr double breathLowHz = 700;    // band centre as the breath starts
constexpr double breathHighHz = 2400;  // band centre it rises to
constexpr double breathRise = 0.05;    // seconds for the band to close by 1/e
constexpr double breathQ = 1.2;
constexpr double breathAttack = 0.02;  // seconds
constexpr double breathDecay = 0.06;   // seconds to fall by 1/e
constexpr double breathLevel = 0.6;    // relative to the tone
constexpr double jumpSend = 0.25;      // into the hall
constexpr double jumpPeak = 0.12;      // full scale 1

// Landing: D2 with its second and third harmonics (so that small speakers
// hear it), dropping onto its pitch from a fifth above, and a puff of dark
// noise.
constexpr double landSeconds = 0.4;
constexpr double landNote = 38;        // MIDI, D2
constexpr double landFromRatio = 1.5;  // the pitch it drops from, a fifth up
constexpr double landDrop = 0.012;     // seconds for the drop to close by 1/e
constexpr double landAttack = 0.008;   // seconds
constexpr double landDecay = 0.06;     // seconds to fall by 1/e
constexpr double landHarmonics[] = {1.0, 0.7, 0.35};
constexpr double puffHighHz = 900;     // low-pass cutoff as the puff starts
constexpr double puffLowHz = 250;      // cutoff it closes to
constexpr double puffClose = 0.04;     // seconds for the cutoff to close by 1/e
constexpr double puffQ = 0.70710678;   // 1 / square root of 2, Butterworth: no bump at the cutoff
constexpr double puffAttack = 0.006;   // seconds
constexpr double puffDecay = 0.04;     // seconds to fall by 1/e
constexpr double puffLevel = 0.8;      // relative to the thump
constexpr double landSend = 0.15;      // into the hall
constexpr double landPeak = 0.16;      // full scale 1

// Settling: four bell notes down the scale, each a little later and a little
// louder than the last, onto a fifth D3 and A3 that swells beneath them.
struct SettleNote
{
    double second; // onset
    double note;   // MIDI
    double velocity;
    double pan;    // 0 left, 1 right
};
constexpr SettleNote settleNotes[] = {
    {0.00, 81, 0.55, 0.62}, // A5
    {0.13, 78, 0.65, 0.42}, // F sharp 5
    {0.30, 76, 0.75, 0.58}, // E5
    {0.54, 74, 1.00, 0.50}, // D5
};
constexpr double settleSeconds = 3.2;
constexpr BellVoice settleBell = {0.01, 1.1, 3, {1.0, 0.25, 0.06}};
constexpr double fifthNotes[] = {50, 57}; // MIDI, D3 and A3
constexpr double fifthAttack = 0.45;      // seconds
constexpr double fifthDecay = 0.9;        // seconds to fall by 1/e
constexpr double fifthLevel = 0.35;       // relative to a bell at velocity 1
constexpr double settleSend = 0.9;        // into the hall
constexpr double settlePeak = 0.18;       // full scale 1

// Every sound closes on a fall to silence so that it ends without a click,
// its hall's tail included.
constexpr double jumpRelease = 0.08;   // seconds
constexpr double landRelease = 0.1;    // seconds
constexpr double settleRelease = 0.8;  // seconds
constexpr double reverbGain = 0.9;     // the track's own hall level

constexpr uint64_t breathSeed = 0x42524541544821ull;
constexpr uint64_t puffSeed = 0x5055464621ull;

int64_t framesOf(double seconds)
{
    return static_cast<int64_t>(std::llround(seconds * sampleRate));
}

double secondsAt(int64_t frame)
{
    return static_cast<double>(frame) / sampleRate;
}

double decayAt(double t, double seconds)
{
    return std::exp(-t / seconds);
}

// From `from` toward `to`, having closed the gap by 1/e after `seconds`.
double glideAt(double from, double to, double t, double seconds)
{
    return to + (from - to) * std::exp(-t / seconds);
}

void addMono(StereoBuffer &out, int64_t n, double value, double pan)
{
    double left;
    double right;

    panGains(pan, left, right);
    out.left[n] += static_cast<float>(value * left);
    out.right[n] += static_cast<float>(value * right);
}

// The dry sound and what the hall makes of it, faded to silence over the
// last `release` seconds and scaled to `peak`.
StereoBuffer finish(const StereoBuffer &dry, double send, double release, double peak)
{
    StereoBuffer out = silentBuffer(static_cast<int64_t>(dry.left.size()));
    int64_t frames = static_cast<int64_t>(out.left.size());
    int64_t fadeFrames = framesOf(release);

    addScaled(dry, 1.0, out);
    addReverbOnce(dry, send * reverbGain, out);
    for (int64_t n = frames - fadeFrames; n < frames; n++)
    {
        double fade = raisedCosineRise(secondsAt(frames - 1 - n), release);
        out.left[n] = static_cast<float>(out.left[n] * fade);
        out.right[n] = static_cast<float>(out.right[n] * fade);
    }
    scaleToPeak(out, peak);
    return out;
}

StereoBuffer renderJump()
{
    StereoBuffer dry = silentBuffer(framesOf(jumpSeconds));
    Random noise{breathSeed};
    SvFilter band;
    double phase = 0;
    double fromHz = midiToHz(jumpFromNote);
    double toHz = midiToHz(jumpToNote);

    for (int64_t n = 0; n < static_cast<int64_t>(dry.left.size()); n++)
    {
        double t = secondsAt(n);
        double tone = raisedCosineRise(t, jumpAttack) * decayAt(t, jumpDecay) *
                      (std::sin(phase) + jumpSecond * std::sin(2 * phase));
        // Log-spaced, as the ear hears the band move.
        double centre = std::exp(glideAt(std::log(breathLowHz), std::log(breathHighHz), t, breathRise));
        double white = 2 * nextUnit(noise) - 1;
        double breath = raisedCosineRise(t, breathAttack) * decayAt(t, breathDecay) *
                        runFilter(band, white, centre, breathQ).band / breathQ;

        addMono(dry, n, tone + breathLevel * breath, middle);
        phase += 2 * pi * glideAt(fromHz, toHz, t, jumpGlide) / sampleRate;
    }
    return finish(dry, jumpSend, jumpRelease, jumpPeak);
}

StereoBuffer renderLand()
{
    StereoBuffer dry = silentBuffer(framesOf(landSeconds));
    Random noise{puffSeed};
    SvFilter low;
    double phase = 0;
    double hz = midiToHz(landNote);

    for (int64_t n = 0; n < static_cast<int64_t>(dry.left.size()); n++)
    {
        double t = secondsAt(n);
        double envelope = raisedCosineRise(t, landAttack) * decayAt(t, landDecay);
        double thump = 0;
        for (int h = 0; h < static_cast<int>(std::size(landHarmonics)); h++)
            thump += landHarmonics[h] * std::sin((h + 1) * phase);
        double cutoff = glideAt(puffHighHz, puffLowHz, t, puffClose);
        double white = 2 * nextUnit(noise) - 1;
        double puff = raisedCosineRise(t, puffAttack) * decayAt(t, puffDecay) *
                      runFilter(low, white, cutoff, puffQ).low;

        addMono(dry, n, envelope * thump + puffLevel * puff, middle);
        phase += 2 * pi * hz * glideAt(landFromRatio, 1.0, t, landDrop) / sampleRate;
    }
    return finish(dry, landSend, landRelease, landPeak);
}

StereoBuffer renderSettle()
{
    StereoBuffer dry = silentBuffer(framesOf(settleSeconds));
    int64_t frames = static_cast<int64_t>(dry.left.size());

    for (const SettleNote &note : settleNotes)
    {
        double hz = midiToHz(note.note);

        for (int64_t n = framesOf(note.second); n < frames; n++)
            addMono(dry, n, bellAt(settleBell, hz, secondsAt(n) - note.second, note.velocity), note.pan);
    }
    for (double note : fifthNotes)
    {
        double hz = midiToHz(note);

        for (int64_t n = 0; n < frames; n++)
        {
            double t = secondsAt(n);
            addMono(dry, n,
                    fifthLevel * raisedCosineRise(t, fifthAttack) * decayAt(t, fifthDecay) *
                        std::sin(2 * pi * hz * t),
                    middle);
        }
    }
    return finish(dry, settleSend, settleRelease, settlePeak);
}

} // namespace

double effectPeak(SoundEffect effect)
{
    switch (effect)
    {
    case JumpSound:
        return jumpPeak;
    case LandSound:
        return landPeak;
    default:
        return settlePeak;
    }
}

StereoBuffer renderEffect(SoundEffect effect)
{
    switch (effect)
    {
    case JumpSound:
        return renderJump();
    case LandSound:
        return renderLand();
    default:
        return renderSettle();
    }
}

const char *effectTitle(SoundEffect effect)
{
    switch (effect)
    {
    case JumpSound:
        return "Zorvo: jump";
    case LandSound:
        return "Zorvo: landing";
    default:
        return "Zorvo: settling";
    }
}
