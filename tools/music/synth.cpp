// Building blocks of the music generator.
#include "tools/music/synth.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double pi = 3.14159265358979323846;
constexpr double tuningA4 = 440.0; // Hz, MIDI note 69
constexpr int midiA4 = 69;

// A hall of parallel damped combs into series all-passes. The lengths are
// mutually prime-ish so the echoes do not pile up into a pitch.
constexpr int combCount = 8;
constexpr int allpassCount = 4;
constexpr int combLengths[combCount] = {558, 594, 638, 678, 711, 745, 778, 808}; // frames
constexpr int allpassLengths[allpassCount] = {278, 220, 170, 112};               // frames
// Both sides are fed the same mono input, so this offset is what makes them differ: the first comb
// is 558 frames on the left and 569 on the right.
constexpr int rightSpread = 11;       // frames added to every right-hand delay
constexpr double combFeedback = 0.9;  // gain per trip, about 4 s to fall by 60 dB
constexpr double combDamping = 0.35;  // share of the low-passed trip, darkens the tail
constexpr double allpassGain = 0.5;
constexpr double reverbInputGain = 0.015; // keeps the comb sum near unity

// A circular delay line: the slot at `at` holds the oldest sample and is the next to be
// overwritten. The line must be sized before the first run, since the index wraps by its length.
struct Comb
{
    std::vector<double> line;
    size_t at = 0;
    double lowpass = 0;
};

struct Allpass
{
    std::vector<double> line;
    size_t at = 0;
};

double runComb(Comb &comb, double input)
{
    double out = comb.line[comb.at];

    // The two weights add up to 1, so a steady signal passes the low-pass unchanged and the gain
    // per trip stays at combFeedback, below 1, which makes the echoes die away.
    comb.lowpass = out * (1 - combDamping) + comb.lowpass * combDamping;
    comb.line[comb.at] = input + comb.lowpass * combFeedback;
    comb.at = (comb.at + 1) % comb.line.size();
    return out;
}

double runAllpass(Allpass &allpass, double input)
{
    double delayed = allpass.line[allpass.at];

    allpass.line[allpass.at] = input + delayed * allpassGain;
    allpass.at = (allpass.at + 1) % allpass.line.size();
    // With an empty line, a single 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one
    // trip apart.
    return delayed - input;
}

struct ReverbSide
{
    Comb combs[combCount];
    Allpass allpasses[allpassCount];
};

void prepareSide(ReverbSide &side, int spread)
{
    for (int i = 0; i < combCount; i++)
        side.combs[i].line.assign(combLengths[i] + spread, 0.0);
    for (int i = 0; i < allpassCount; i++)
        side.allpasses[i].line.assign(allpassLengths[i] + spread, 0.0);
}

double runSide(ReverbSide &side, double input)
{
    double sum = 0;

    // The combs all hear the same input and are summed; the all-passes then run one after another
    // on that sum, multiplying its echoes.
    for (Comb &comb : side.combs)
        sum += runComb(comb, input);
    for (Allpass &allpass : side.allpasses)
        sum = runAllpass(allpass, sum);
    return sum;
}

// Runs the hall over `send` `passes` times, adding what the last pass makes
// into `out`.
void reverberate(const StereoBuffer &send, double gain, StereoBuffer &out, int passes)
{
    ReverbSide left;
    ReverbSide right;

    prepareSide(left, 0);
    prepareSide(right, rightSpread);
    // The delay lines are not cleared between passes, so a later pass begins with the tail of the
    // one before. With one pass the hall starts silent.
    for (int pass = 0; pass < passes; pass++)
    {
        for (size_t n = 0; n < send.left.size(); n++)
        {
            double input = (send.left[n] + send.right[n]) * reverbInputGain;
            double wetLeft = runSide(left, input);
            double wetRight = runSide(right, input);

            if (pass == passes - 1)
            {
                out.left[n] += static_cast<float>(wetLeft * gain);
                out.right[n] += static_cast<float>(wetRight * gain);
            }
        }
    }
}

} // namespace

StereoBuffer silentBuffer(int64_t frames)
{
    StereoBuffer buffer;

    buffer.left.assign(frames, 0.0f);
    buffer.right.assign(frames, 0.0f);
    return buffer;
}

int64_t loopCycles(double hz)
{
    // Pitches land on a grid of 1/96 Hz, at most 1/192 Hz off. MIDI note 38, about 73.416 Hz,
    // gives 7047.95 and becomes 7048 cycles.
    return std::llround(hz * loopSeconds);
}

double loopSine(int64_t cycles, int64_t frame, double phase)
{
    int64_t turn = (cycles * frame) % loopFrames;

    return std::sin(2 * pi * static_cast<double>(turn) / loopFrames + phase);
}

double midiToHz(double note)
{
    return tuningA4 * std::pow(2.0, (note - midiA4) / 12.0);
}

uint64_t nextBits(Random &random)
{
    // The state moves by a fixed step on every call, so one more or one fewer draw shifts all
    // later values from the same generator.
    uint64_t z = (random.state += 0x9E3779B97F4A7C15ull);

    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double nextUnit(Random &random)
{
    // The top 53 bits fill a double's mantissa exactly.
    return static_cast<double>(nextBits(random) >> 11) / 9007199254740992.0;
}

double nextRange(Random &random, double low, double high)
{
    return low + (high - low) * nextUnit(random);
}

double hashedPhase(uint64_t a, uint64_t b, uint64_t c)
{
    // A throwaway generator seeded from the mixed keys, so no shared random sequence is advanced
    // and the order of calls does not matter.
    Random random{a * 0x100000001B3ull ^ b * 0x9E3779B1ull ^ c * 0x85EBCA77ull};

    return 2 * pi * nextUnit(random);
}

void panGains(double pan, double &left, double &right)
{
    // The squares of the two gains add up to 1; the centre, 0.5, gives about 0.707 on each side.
    left = std::cos(pan * pi / 2);
    right = std::sin(pan * pi / 2);
}

double raisedCosineRise(double t, double length)
{
    // A length of 0 skips the division and gives 1 from t = 0 on.
    return t < length ? 0.5 - 0.5 * std::cos(pi * t / length) : 1.0;
}

double bellAt(const BellVoice &voice, double hz, double t, double gain)
{
    double attack = raisedCosineRise(t, voice.attack);
    double sum = 0;

    // p counts from 0, so p + 1 sets both the pitch multiple and the speed of decay. The pitch is
    // not rounded to whole cycles per loop, as a dying note need not meet its own start.
    for (int p = 0; p < voice.partials; p++)
    {
        double decay = std::exp(-t * (p + 1) / voice.decay);

        sum += voice.levels[p] * decay * std::sin(2 * pi * hz * (p + 1) * t);
    }
    return gain * attack * sum;
}

Wobble makeWobble(Random &random, const int64_t (&cycles)[4])
{
    Wobble wobble;
    double total = 0;

    for (int i = 0; i < 4; i++)
    {
        wobble.cycles[i] = cycles[i];
        wobble.weights[i] = nextRange(random, 0.5, 1.0);
        wobble.phases[i] = nextRange(random, 0, 2 * pi);
        total += wobble.weights[i];
    }
    // Weights that add up to 1 keep the sum of the four sines within [-1, 1].
    for (double &weight : wobble.weights)
        weight /= total;
    return wobble;
}

double wobbleAt(const Wobble &wobble, int64_t frame)
{
    double sum = 0;

    for (int i = 0; i < 4; i++)
        sum += wobble.weights[i] * loopSine(wobble.cycles[i], frame, wobble.phases[i]);
    return sum;
}

SvOutputs runFilter(SvFilter &filter, double input, double cutoffHz, double q)
{
    // The tangent maps the cutoff onto the sampled filter. It grows without bound towards half the
    // sample rate, 11025 Hz, so cutoffs must stay below that.
    double g = std::tan(pi * cutoffHz / sampleRate);
    double k = 1 / q;
    double a1 = 1 / (1 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = input - filter.state2;
    double v1 = a1 * filter.state1 + a2 * v3;
    double v2 = filter.state2 + a2 * filter.state1 + a3 * v3;

    // Both outputs must be worked out from the old states before either state is replaced here.
    filter.state1 = 2 * v1 - filter.state1;
    filter.state2 = 2 * v2 - filter.state2;
    return {v2, v1};
}

void addReverb(const StereoBuffer &send, double gain, StereoBuffer &out)
{
    // The first pass only fills the delay lines, so the second starts with the
    // tail of the loop's end already ringing, as it does when the track repeats.
    reverberate(send, gain, out, 2);
}

void addReverbOnce(const StereoBuffer &send, double gain, StereoBuffer &out)
{
    reverberate(send, gain, out, 1);
}

void addScaled(const StereoBuffer &from, double gain, StereoBuffer &into)
{
    // The length comes from `into`, so `from` must hold at least as many frames.
    for (size_t n = 0; n < into.left.size(); n++)
    {
        into.left[n] += static_cast<float>(from.left[n] * gain);
        into.right[n] += static_cast<float>(from.right[n] * gain);
    }
}

void scaleToPeak(StereoBuffer &buffer, double peak)
{
    float highest = 0;

    // One peak is taken over both channels, so a single factor scales them and the stereo balance
    // holds. With a highest sample of 0.8 and a peak of 0.5, a sample of 0.4 becomes 0.25.
    for (size_t n = 0; n < buffer.left.size(); n++)
        highest = std::max({highest, std::fabs(buffer.left[n]), std::fabs(buffer.right[n])});
    for (size_t n = 0; n < buffer.left.size(); n++)
    {
        buffer.left[n] = static_cast<float>(buffer.left[n] * peak / highest);
        buffer.right[n] = static_cast<float>(buffer.right[n] * peak / highest);
    }
}
