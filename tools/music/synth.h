// Building blocks of the music generator: waves that close on themselves over
// the loop, seeded noise, a struck bell, a state-variable filter and a small
// hall reverb.
#ifndef TOOLS_MUSIC_SYNTH_H
#define TOOLS_MUSIC_SYNTH_H

#include <cstdint>
#include <vector>

constexpr int sampleRate = 22050;  // frames per second, SDL's default output rate
constexpr int64_t loopSeconds = 96; // seconds, the length of the track
constexpr int64_t loopFrames = sampleRate * loopSeconds;

struct StereoBuffer
{
    std::vector<float> left;  // loopFrames samples for the track, full scale 1
    std::vector<float> right; // as many as left, full scale 1
};

StereoBuffer silentBuffer(int64_t frames = loopFrames);

// The number of whole cycles per loop nearest to a frequency: a wave with a
// whole number of cycles ends exactly where it began, so the seam is silent.
int64_t loopCycles(double hz);
// A sine that makes `cycles` whole turns over the loop, at frame `frame`.
// The phase is reduced in integers, so frame loopFrames is frame 0 exactly.
double loopSine(int64_t cycles, int64_t frame, double phase);

double midiToHz(double note);

// splitmix64: the same numbers on every machine and compiler, unlike the
// standard distributions.
struct Random
{
    uint64_t state;
};
uint64_t nextBits(Random &random);
double nextUnit(Random &random); // [0, 1)
double nextRange(Random &random, double low, double high);
// A random phase in radians that depends only on the keys, so the same
// partial of the same pitch keeps its phase wherever it sounds.
double hashedPhase(uint64_t a, uint64_t b, uint64_t c);

// Equal-power pan: 0 is hard left, 1 hard right.
void panGains(double pan, double &left, double &right);

// From 0 at t = 0 to 1 at t = length (seconds) along half a cosine, and 1
// after: a rise with no corner at either end, so no click.
double raisedCosineRise(double t, double length);

// A struck glassy note: a raised-cosine attack, then partials at whole
// multiples of the pitch, partial p (from 1) dying p times as fast as the first.
constexpr int maxBellPartials = 4;
struct BellVoice
{
    double attack; // seconds
    double decay;  // seconds for the first partial to fall by 1/e
    int partials;  // at most maxBellPartials
    double levels[maxBellPartials];
};
// The bell at hz, t seconds after it was struck, times gain.
double bellAt(const BellVoice &voice, double hz, double t, double gain);

// A smooth periodic wobble in [-1, 1] built from a few whole-cycle sines.
struct Wobble
{
    int64_t cycles[4];
    double weights[4];
    double phases[4];
};
Wobble makeWobble(Random &random, const int64_t (&cycles)[4]);
double wobbleAt(const Wobble &wobble, int64_t frame);

// Zero-delay-feedback state-variable filter: stays stable while its cutoff
// sweeps every sample.
struct SvFilter
{
    double state1 = 0;
    double state2 = 0;
};
struct SvOutputs
{
    double low;
    double band;
};
SvOutputs runFilter(SvFilter &filter, double input, double cutoffHz, double q);

// Reverberates `send` and adds the result, times `gain`, into `out`. The tail
// that runs past the end of the loop comes back in at its start.
void addReverb(const StereoBuffer &send, double gain, StereoBuffer &out);
// The same for a sound heard once, into a hall that starts silent: the tail
// rings on only as far as `out` reaches.
void addReverbOnce(const StereoBuffer &send, double gain, StereoBuffer &out);

// into += from times gain, sample by sample.
void addScaled(const StereoBuffer &from, double gain, StereoBuffer &into);
// Scales the buffer so that its loudest sample is `peak` (full scale 1).
void scaleToPeak(StereoBuffer &buffer, double peak);

#endif
