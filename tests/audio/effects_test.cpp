// The built-in effects, measured from the outside: gains of tones through the equaliser,
// where and how loud echoes come back, and how far the chorus sweeps its delay.

#include "audio/Effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <tuple>
#include <vector>

namespace corvala::audio {
namespace {

// Drives the built-in effects only through the factory and the `Effect` interface: each test makes
// an effect with `createEffect`, gives it parameters with `setParameters`, then runs a synthetic
// signal (tone, ramp, noise or impulses) through `process` in uneven blocks. Results are read back
// from the buffer: level changes via `rms`, echo taps sample by sample, and chorus delay per frame
// from a ramp via `delaysOf`. The `fields` overloads flatten each parameter struct into a tuple so
// `expectSameParams` can compare any alternative of `EffectParams` with one `EXPECT_EQ`.
// Parameters are always set before the first `process` call.
auto fields(const EchoParams& p) {
    return std::tuple(p.wetDryMix, p.feedback, p.leftDelayMs, p.rightDelayMs, p.panDelay);
}
auto fields(const ChorusParams& p) {
    return std::tuple(p.wetDryMix, p.depth, p.feedback, p.frequency, p.waveform, p.delayMs,
                      p.phase);
}
auto fields(const ParamEqParams& p) {
    return std::tuple(p.centerHz, p.bandwidth, p.gainDb);
}

void expectSameParams(const EffectParams& actual, const EffectParams& expected) {
    // ASSERT returns from the function on a mismatch, so the `std::get` below only runs once both
    // variants hold the same alternative and cannot throw.
    ASSERT_EQ(actual.index(), expected.index());
    std::visit(
        [&](const auto& want) {
            using Params = std::decay_t<decltype(want)>;
            EXPECT_EQ(fields(std::get<Params>(actual)), fields(want));
        },
        expected);
}

EffectType typeOf(const EffectParams& params) {
    // Any parameters that are neither echo nor chorus are treated as the equaliser.
    if (std::holds_alternative<EchoParams>(params)) return EffectType::Echo;
    if (std::holds_alternative<ChorusParams>(params)) return EffectType::Chorus;
    return EffectType::ParamEq;
}

std::unique_ptr<Effect> makeEffect(const EffectParams& params, int sampleRate, int channels) {
    auto effect = createEffect(typeOf(params), sampleRate, channels);
    // Fails the current test without returning early when the factory yields nothing or refuses
    // the parameters; the short-circuit keeps `setParameters` from being called on a null effect.
    EXPECT_TRUE(effect && effect->setParameters(params));
    return effect;
}

// Index of a sample in an interleaved buffer.
std::size_t at(int frame, int channels, int channel) {
    // For example frame 3, channel 1 of a stereo buffer is index 3 * 2 + 1 = 7.
    return std::size_t(frame) * channels + channel;
}

// Runs the effect over the buffer in uneven blocks, so block edges and odd tails are crossed.
void processInBlocks(Effect& effect, std::vector<float>& buffer, int channels, int block = 257) {
    const int frames = int(buffer.size()) / channels;
    for (int start = 0; start < frames; start += block) {
        // The last call gets only the tail: 1000 frames in blocks of 257 are processed as 257,
        // 257, 257 and 229.
        effect.process(buffer.data() + at(start, channels, 0), std::min(block, frames - start));
    }
}

// `frames` frames holding signal(frame) on every channel.
template <typename Signal>
std::vector<float> onEveryChannel(int channels, int frames, Signal signal) {
    std::vector<float> out(std::size_t(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            out[at(i, channels, c)] = float(signal(i));
    }
    return out;
}

std::vector<float> tone(int sampleRate, int channels, int frames, double hz, double amplitude) {
    return onEveryChannel(channels, frames, [&](int i) {
        // One cycle every sampleRate / hz frames, starting at zero phase on frame 0.
        return amplitude * std::sin(2 * std::numbers::pi * hz * i / sampleRate);
    });
}

// Uniform noise in [-1, 1) from a fixed seed.
std::vector<float> noise(std::size_t samples) {
    std::vector<float> out(samples);
    std::uint32_t state = 12345;
    for (auto& v : out) {
        // A 32-bit linear congruential step; unsigned arithmetic wraps modulo 2^32.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits lie in [0, 2^24), so dividing by 2^23 gives [0, 2) exactly in float, and
        // subtracting 1 gives [-1, 1).
        v = float(state >> 8) / float(1 << 23) - 1.0f;
    }
    return out;
}

// RMS of one channel from `firstFrame` to the end, so the start-up transient of a filter can be
// left out.
double rms(const std::vector<float>& buffer, int channels, int channel, int firstFrame) {
    double sum = 0;
    const int frames = int(buffer.size()) / channels;
    for (int i = firstFrame; i < frames; ++i) {
        const double v = buffer[at(i, channels, channel)];
        sum += v * v;
    }
    return std::sqrt(sum / (frames - firstFrame));
}

// ---------------------------------------------------------------------------------------------

TEST(EffectFactory, MakesEachTypeWithItsDefaults) {
    const EffectParams defaults[] = {EchoParams{}, ChorusParams{}, ParamEqParams{}};
    for (const auto& expected : defaults) {
        // Mono, stereo and six channels must all get the same defaults.
        for (int channels : {1, 2, 6}) {
            const auto effect = createEffect(typeOf(expected), 44100, channels);
            ASSERT_TRUE(effect);
            EXPECT_EQ(effect->type(), typeOf(expected));
            expectSameParams(effect->parameters(), expected);
        }
    }
}

TEST(EffectFactory, RefusesWhatItCannotMake) {
    // An unknown type, a zero or negative sample rate, and zero channels each yield no effect.
    EXPECT_FALSE(createEffect(EffectType(99), 44100, 2));
    EXPECT_FALSE(createEffect(EffectType::Echo, 0, 2));
    EXPECT_FALSE(createEffect(EffectType::Chorus, 44100, 0));
    EXPECT_FALSE(createEffect(EffectType::ParamEq, -1, 2));
}

TEST(EffectParameters, AreClampedToTheirRanges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        EffectParams given;
        EffectParams kept;
    };
    // Out-of-range values are pulled to the nearest limit, and NaN to the lower one. Echo: mix and
    // feedback 0..100, delays 1..2000 ms, pan 0..1. Chorus: feedback -99..99, frequency 0..10,
    // waveform 0..1, delay 0..20, phase 0..4. Equaliser: centre 20 Hz up to a third of the rate
    // (14700 at 44100), bandwidth 1..36, gain -15..15 dB.
    const Case cases[] = {
        {EchoParams{150, -5, 0.5f, 5000, 7}, EchoParams{100, 0, 1, 2000, 1}},
        {EchoParams{-1, 101, nan, 1999, -2}, EchoParams{0, 100, 1, 1999, 0}},
        {EchoParams{25, 75, 120, 340, 1}, EchoParams{25, 75, 120, 340, 1}},
        {ChorusParams{-1, 200, -150, 20, 5, 30, -3}, ChorusParams{0, 100, -99, 10, 1, 20, 0}},
        {ChorusParams{101, -1, 150, -1, -1, -1, 9}, ChorusParams{100, 0, 99, 0, 0, 0, 4}},
        {ChorusParams{30, 40, -20, 3.5f, 0, 7, 1}, ChorusParams{30, 40, -20, 3.5f, 0, 7, 1}},
        {ParamEqParams{10, 0, 40}, ParamEqParams{20, 1, 15}},
        {ParamEqParams{1e6f, 50, -40}, ParamEqParams{14700, 36, -15}}, // a third of 44100 Hz
        {ParamEqParams{15000, 36, nan}, ParamEqParams{14700, 36, -15}},
        {ParamEqParams{250, 6, -3}, ParamEqParams{250, 6, -3}},
    };
    for (const auto& c : cases) {
        const auto effect = createEffect(typeOf(c.given), 44100, 2);
        // Clamping is not refusal: parameters outside their ranges are still accepted.
        ASSERT_TRUE(effect->setParameters(c.given));
        expectSameParams(effect->parameters(), c.kept);
    }
}

TEST(EffectParameters, OfAnotherTypeAreRefused) {
    const EffectParams all[] = {EchoParams{10, 10, 10, 10, 1}, ChorusParams{10, 10, 10, 1, 0, 1, 0},
                                ParamEqParams{1000, 3, 6}};
    for (const auto& own : all) {
        const auto effect = createEffect(typeOf(own), 48000, 2);
        const EffectParams before = effect->parameters();
        for (const auto& other : all) {
            if (other.index() == own.index()) continue;
            // Parameters of a different type are refused and leave the effect's current parameters
            // unchanged.
            EXPECT_FALSE(effect->setParameters(other));
            expectSameParams(effect->parameters(), before);
        }
    }
}

// ---------------------------------------------------------------------------------------------

TEST(ParamEqEffect, ChangesTheLevelOfTonesAsABellAroundTheCentre) {
    struct Case {
        int sampleRate;
        ParamEqParams band;
        double toneHz;
        double expectedDb;
        double toleranceDb;
    };
    // Going by these cases the bandwidth is in semitones: a band of 18 has its edges 9 semitones,
    // 0.75 octave, either side of the centre, hence exp2(±0.75); a band of 1 has its edges at
    // exp2(±1/24).
    const Case cases[] = {
        {44100, {1000, 18, 15}, 1000, 15, 0.1},
        {44100, {1000, 18, -15}, 1000, -15, 0.1},
        {44100, {1000, 18, 15}, 60, 0, 0.5},
        {44100, {1000, 18, 15}, 10000, 0, 0.5},
        {44100, {1000, 18, 0}, 1000, 0, 1e-6},
        // At the band edges, half the bandwidth either side, the gain is half the boost.
        {44100, {1000, 18, 6}, 1000 * std::exp2(-0.75), 3, 0.1},
        {44100, {1000, 18, 6}, 1000 * std::exp2(0.75), 3, 0.1},
        {192000, {80, 1, 15}, 80 * std::exp2(1.0 / 24), 7.5, 0.2},
        {44100, {16000, 12, 15}, 14700, 15, 0.2}, // centre held at a third of the rate
        {192000, {80, 1, 15}, 80, 15, 0.2},       // narrow and low at a high rate
        {192000, {80, 1, 15}, 160, 0, 0.2},
        // The equaliser's lowest band: +12 dB at the 60 Hz its label says, not at 80 Hz.
        {44100, {60, 18, 12}, 60, 12, 0.1},
        {44100, {60, 18, 12}, 60 * std::exp2(0.75), 6, 0.2},
    };
    for (const auto& c : cases) {
        for (int channels : {1, 2}) {
            SCOPED_TRACE(::testing::Message()
                         << c.band.centerHz << " Hz band, " << c.band.gainDb << " dB, tone "
                         << c.toneHz << " Hz, " << channels << " channel(s)");
            const auto eq = makeEffect(c.band, c.sampleRate, channels);
            // One second of tone at a quarter of full scale.
            auto buffer = tone(c.sampleRate, channels, c.sampleRate, c.toneHz, 0.25);
            // In stereo the right channel stays silent, and must stay so.
            if (channels == 2) {
                // Odd indices of an interleaved stereo buffer are the right channel.
                for (std::size_t i = 1; i < buffer.size(); i += 2)
                    buffer[i] = 0;
            }
            // Only the second half-second is measured, after the filter has settled.
            const double before = rms(buffer, channels, 0, c.sampleRate / 2);
            processInBlocks(*eq, buffer, channels);
            const double after = rms(buffer, channels, 0, c.sampleRate / 2);
            // Gain in dB from the RMS ratio: a ratio of about 5.62 gives 20 * log10(5.62), about
            // 15 dB.
            EXPECT_NEAR(20 * std::log10(after / before), c.expectedDb, c.toleranceDb);
            if (channels == 2) {
                // The whole right channel is measured, transient included, so no sound at all may
                // leak into it.
                EXPECT_LT(rms(buffer, 2, 1, 0), 1e-9);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------

struct Tap {
    // One nonzero sample at a given frame and channel of an interleaved buffer.
    int frame;
    int channel;
    float value;
};

TEST(EchoEffect, ImpulsesComeBackAfterTheDelayScaledByMixAndFeedback) {
    // 10 ms left and 20 ms right at 44100 Hz: echoes every 441 and 882 frames.
    struct Case {
        const char* name;
        int channels;
        EchoParams params;
        std::vector<Tap> input;
        std::vector<Tap> expected; // everything else must be silent
        int frames = 2000;
        int sampleRate = 44100;
    };
    // Mix splits dry and wet (50 gives 0.5 each, 25 gives 0.75 dry and 0.25 wet) and feedback
    // scales every further repeat (50 halves each echo, 100 keeps it). With pan on, each repeat
    // crosses sides: from the left, 0.5 at 441 on the left, then 0.25 on the right 882 frames
    // later at 1323, then 0.125 back on the left at 1764. A 2000 ms delay is 88200 frames and 1 ms
    // is 44 frames at 44100 Hz; at 1 kHz one millisecond is one frame and feedback 10 makes each
    // repeat a tenth.
    const Case cases[] = {
        {"both sides",
         2,
         {50, 50, 10, 20, 0},
         {{0, 0, 1}, {0, 1, 1}},
         {{0, 0, 0.5f},
          {0, 1, 0.5f},
          {441, 0, 0.5f},
          {882, 0, 0.25f},
          {1323, 0, 0.125f},
          {1764, 0, 0.0625f},
          {882, 1, 0.5f},
          {1764, 1, 0.25f}}},
        {"wet only, no feedback",
         2,
         {100, 0, 10, 20, 0},
         {{0, 0, 1}, {0, 1, -2}},
         {{441, 0, 1}, {882, 1, -2}}},
        {"dry only", 2, {0, 80, 10, 20, 1}, {{0, 0, 1}, {5, 1, 0.5f}}, {{0, 0, 1}, {5, 1, 0.5f}}},
        {"ping-pong from the left",
         2,
         {50, 50, 10, 20, 1},
         {{0, 0, 1}},
         {{0, 0, 0.5f}, {441, 0, 0.5f}, {1323, 1, 0.25f}, {1764, 0, 0.125f}}},
        {"ping-pong from the right",
         2,
         {100, 40, 10, 20, 1},
         {{0, 1, 1}},
         {{882, 1, 1}, {1323, 0, 0.4f}}},
        {"mono takes the left delay",
         1,
         {25, 100, 10, 20, 1},
         {{0, 0, 1}},
         {{0, 0, 0.75f}, {441, 0, 0.25f}, {882, 0, 0.25f}, {1323, 0, 0.25f}, {1764, 0, 0.25f}}},
        {"longest and shortest delays",
         2,
         {100, 0, 2000, 1, 0},
         {{0, 0, 1}, {0, 1, 1}},
         {{88200, 0, 1}, {44, 1, 1}},
         90000},
        {"a one-frame delay at 1 kHz",
         2,
         {50, 10, 1, 1, 0},
         {{0, 0, 1}},
         {{0, 0, 0.5f},
          {1, 0, 0.5f},
          {2, 0, 0.05f},
          {3, 0, 0.005f},
          {4, 0, 5e-4f},
          {5, 0, 5e-5f},
          {6, 0, 5e-6f}},
         20,
         1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto echo = makeEffect(c.params, c.sampleRate, c.channels);
        std::vector<float> buffer(std::size_t(c.frames) * c.channels, 0.0f);
        // Every sample not named in the expected taps stays zero, so any stray echo fails the
        // comparison.
        std::vector<float> expected(buffer.size(), 0.0f);
        for (const auto& t : c.input)
            buffer[at(t.frame, c.channels, t.channel)] = t.value;
        for (const auto& t : c.expected)
            expected[at(t.frame, c.channels, t.channel)] = t.value;
        // Blocks of 100 frames make the 441- and 882-frame echoes land across block edges.
        processInBlocks(*echo, buffer, c.channels, 100);
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            // ASSERT stops at the first wrong sample, and the message gives its frame and channel.
            ASSERT_NEAR(buffer[i], expected[i], 1e-6)
                << "frame " << i / c.channels << " channel " << i % c.channels;
        }
    }
}

// ---------------------------------------------------------------------------------------------

// With a wet-only chorus and no feedback, a ramp input turns into the ramp read `delay`
// frames late; linear interpolation is exact on a ramp, so the delay at every frame can
// be read back from the output.
constexpr double kRampStep = 1e-3;

std::vector<float> ramp(int channels, int frames) {
    // Sample i is i * 0.001 on every channel.
    return onEveryChannel(channels, frames, [](int i) { return i * kRampStep; });
}

std::vector<double> delaysOf(const std::vector<float>& output, int channels, int channel) {
    std::vector<double> delays;
    for (int i = 0; i < int(output.size()) / channels; ++i) {
        // A wet output equal to the ramp read d frames late is (i - d) * step, so d = i - output /
        // step; an output of 0.559 at frame 1000 gives 441.
        delays.push_back(i - output[at(i, channels, channel)] / kRampStep);
    }
    return delays;
}

// 10 ms at 44100 Hz is 441 frames; a 2.5 Hz sweep repeats every 17640 frames.
constexpr int kRate = 44100;
constexpr double kBaseDelay = 441;
constexpr int kPeriod = 17640;
// At depth 50 the longest delay is 441 + 220.5 = 661.5 frames, below 700.
constexpr int kSettled = 700; // beyond the longest delay, so the line is full of ramp

TEST(ChorusEffect, SweepsTheDelayByTheDepthWithTheChosenWaveform) {
    struct Case {
        int waveform;
        float depth;
        double meanSwing; // average |delay - base| over whole cycles, as a fraction of the peak
    };
    // Mean |sin| over a whole cycle is 2 / pi and mean |triangle| is 1/2; going by these cases
    // waveform 1 is the sine and 0 the triangle.
    const double sine = 2 / std::numbers::pi, triangle = 0.5;
    const Case cases[] = {{1, 50, sine}, {0, 50, triangle}, {1, 20, sine}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "waveform " << c.waveform << " depth " << c.depth);
        const auto chorus =
            makeEffect(ChorusParams{100, c.depth, 0, 2.5f, c.waveform, 10, 2}, kRate, 1);
        // Exactly two sweep periods after the settling frames, so the mean swing is taken over
        // whole cycles.
        auto buffer = ramp(1, kSettled + 2 * kPeriod);
        processInBlocks(*chorus, buffer, 1);
        const auto delays = delaysOf(buffer, 1, 0);
        const auto settled = std::vector<double>(delays.begin() + kSettled, delays.end());
        // Depth is a percentage of the base delay: 441 * 50 / 100 = 220.5, so the delay sweeps
        // from 220.5 to 661.5 frames.
        const double peak = kBaseDelay * c.depth / 100;
        const auto [low, high] = std::minmax_element(settled.begin(), settled.end());
        EXPECT_NEAR(*low, kBaseDelay - peak, 0.05);
        EXPECT_NEAR(*high, kBaseDelay + peak, 0.05);
        double swing = 0;
        for (double d : settled)
            swing += std::abs(d - kBaseDelay);
        EXPECT_NEAR(swing / settled.size() / peak, c.meanSwing, 0.005);
    }
}

TEST(ChorusEffect, OffsetsTheRightSweepByThePhase) {
    struct Case {
        int phase;
        int rightLeadFrames; // the right delay now equals the left delay this many frames later
    };
    // Phase 2 keeps both sides in step, 0 and 4 put the right half a period away, 1 a quarter
    // behind and 3 a quarter ahead.
    const Case cases[] = {
        {0, kPeriod / 2}, {1, -kPeriod / 4}, {2, 0}, {3, kPeriod / 4}, {4, kPeriod / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "phase " << c.phase);
        const auto chorus = makeEffect(ChorusParams{100, 50, 0, 2.5f, 1, 10, c.phase}, kRate, 2);
        auto buffer = ramp(2, kSettled + 2 * kPeriod);
        processInBlocks(*chorus, buffer, 2);
        const auto left = delaysOf(buffer, 2, 0);
        const auto right = delaysOf(buffer, 2, 1);
        // Starting half a period in and stopping a period in keeps i + lead, for a lead of up to
        // half a period either way, inside the settled part of the buffer; every 97th frame is
        // checked.
        for (int i = kSettled + kPeriod / 2; i < kSettled + kPeriod; i += 97) {
            ASSERT_NEAR(right[i], left[i + c.rightLeadFrames], 0.05) << "frame " << i;
        }
    }
}

TEST(ChorusEffect, StaysBoundedWithFeedbackAndIsDryWithoutWet) {
    struct Case {
        ChorusParams params;
        bool dry;
    };
    // Feedback at both extremes, a near-still sweep, and a wet-free case that must pass the input
    // through untouched.
    const Case cases[] = {
        {{50, 100, 99, 10, 1, 20, 4}, false},
        {{50, 100, -99, 10, 0, 0, 0}, false},
        {{100, 100, 99, 0.1f, 0, 1, 3}, false},
        {{0, 100, 99, 10, 1, 20, 4}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "feedback " << c.params.feedback << " wet " << c.params.wetDryMix);
        const auto chorus = makeEffect(c.params, kRate, 2);
        const auto input = noise(2 * kRate);
        auto buffer = input;
        processInBlocks(*chorus, buffer, 2);
        // The line can never hold more than the input's peak / (1 - |feedback|).
        const double bound = 1 / (1 - std::abs(c.params.feedback) / 100) + 1e-3;
        double largest = 0, difference = 0;
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            ASSERT_TRUE(std::isfinite(buffer[i]));
            largest = std::max(largest, double(std::abs(buffer[i])));
            difference = std::max(difference, double(std::abs(buffer[i] - input[i])));
        }
        EXPECT_LE(largest, bound);
        if (c.dry) {
            // With no wet signal the output must equal the input exactly, not just closely.
            EXPECT_EQ(difference, 0);
        } else {
            // Every wet case must change some sample by more than 0.1.
            EXPECT_GT(difference, 0.1);
        }
    }
}

// ---------------------------------------------------------------------------------------------

TEST(BuiltInEffects, DieAwayWithoutSubnormalNumbers) {
    const EffectParams cases[] = {
        EchoParams{50, 50, 1, 2, 1},
        ChorusParams{50, 50, 50, 5, 1, 1, 3},
        ParamEqParams{1000, 36, 15},
    };
    for (const auto& params : cases) {
        for (int channels : {1, 2}) {
            SCOPED_TRACE(::testing::Message()
                         << "effect " << int(typeOf(params)) << ", " << channels << " channel(s)");
            const auto effect = makeEffect(params, 44100, channels);
            auto buffer = noise(std::size_t(channels) * 1000);
            // Keeps the 1000 frames of noise and appends zeros up to five seconds.
            buffer.resize(std::size_t(channels) * 44100 * 5, 0.0f); // then five silent seconds
            processInBlocks(*effect, buffer, channels);
            const auto subnormals = std::count_if(buffer.begin(), buffer.end(), [](float v) {
                // Subnormal floats in a decaying tail would show up here.
                return std::fpclassify(v) == FP_SUBNORMAL;
            });
            EXPECT_EQ(subnormals, 0);
            // Five seconds after the input stops, the tail must have died below 1e-12.
            EXPECT_LT(std::abs(buffer.back()), 1e-12);
        }
    }
}

TEST(BuiltInEffects, AfterResetSoundLikeANewEffect) {
    const EffectParams cases[] = {
        EchoParams{50, 70, 3, 5, 1},
        ChorusParams{50, 80, 60, 7, 0, 4, 1},
        ParamEqParams{500, 5, -9},
    };
    for (const auto& params : cases) {
        for (int channels : {1, 2}) {
            SCOPED_TRACE(::testing::Message()
                         << "effect " << int(typeOf(params)) << ", " << channels << " channel(s)");
            const auto used = makeEffect(params, 44100, channels);
            // An odd frame count leaves the used effect partway through a block with its lines and
            // filters full of noise.
            auto before = noise(std::size_t(channels) * 3001);
            processInBlocks(*used, before, channels);
            used->reset();

            const auto fresh = makeEffect(params, 44100, channels);
            auto input = tone(44100, channels, 4000, 440, 0.5);
            auto fromUsed = input, fromFresh = input;
            processInBlocks(*used, fromUsed, channels);
            processInBlocks(*fresh, fromFresh, channels);
            // Exact equality: after `reset` no trace of the earlier noise may remain in any
            // sample.
            EXPECT_EQ(fromUsed, fromFresh);
        }
    }
}

} // namespace
} // namespace corvala::audio
