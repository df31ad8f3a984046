// The program's own sample callbacks on test signals: rotate's gains and their period, reverb's
// crossed echoes, the flanger's swept delay, and pairs of samples on a mono stream.

#include "fx/SampleCallbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace corvala::fx {
namespace {

// Runs `process` over `samples` in buffers of `block` samples, as the engine hands them over.
template <typename State, typename Process>
void inBlocks(State& state, Process process, std::vector<float>& samples, int block = 512) {
    for (std::size_t start = 0; start < samples.size(); start += std::size_t(block)) {
        const int count = int(std::min<std::size_t>(std::size_t(block), samples.size() - start));
        process(state, samples.data() + start, count);
    }
}

std::vector<float> constantFrames(int frames, float value = 1.0f) {
    return std::vector<float>(std::size_t(frames) * 2, value);
}

TEST(Rotate, GainsFollowSineAndCosineOfAPhaseThatAdvancesEveryFrame) {
    RotateState state;
    startRotate(state);
    const int halfTurn = int(std::numbers::pi / 0.00003); // ~104720 frames
    auto samples = constantFrames(3 * halfTurn);
    inBlocks(state, processRotate, samples);

    // The gains the phase gives, frame by frame, computed the plain way.
    float phase = 0.7853982f;
    double worst = 0;
    for (int frame = 0; frame < 3 * halfTurn; ++frame) {
        worst = std::max(worst, std::abs(samples[2 * frame] - std::fabs(std::sin(double(phase)))));
        worst =
            std::max(worst, std::abs(samples[2 * frame + 1] - std::fabs(std::cos(double(phase)))));
        const float x = phase + 0.00003f;
        phase = x - std::trunc(x / 3.14159265358979f) * 3.14159265358979f;
    }
    EXPECT_LT(worst, 1e-6);
    EXPECT_NEAR(samples[0], 0.7071, 1e-4);
    EXPECT_NEAR(samples[1], 0.7071, 1e-4);
    // From pi/4 to pi/2 the sound moves to the left side alone; after a half turn it is back.
    const int toLeft = halfTurn / 4;
    EXPECT_GT(samples[2 * toLeft], 0.99);
    EXPECT_LT(samples[2 * toLeft + 1], 0.02);
    EXPECT_NEAR(samples[2 * halfTurn], samples[0], 2e-3);
    EXPECT_NEAR(samples[2 * halfTurn + 1], samples[1], 2e-3);
}

TEST(Reverb, AnImpulseComesBackCrossedAndHalvedEvery1200Frames) {
    ReverbState state;
    startReverb(state);
    std::vector<float> samples(2 * 4000, 0.0f);
    samples[0] = 1.0f; // left, frame 0
    inBlocks(state, processReverb, samples, 256);
    EXPECT_FLOAT_EQ(samples[2 * 1200 + 1], 0.5f);   // right, 1200 frames on
    EXPECT_FLOAT_EQ(samples[2 * 2400], 0.25f);      // left, 2400 frames on
    EXPECT_FLOAT_EQ(samples[2 * 3600 + 1], 0.125f); // and so on, halving
    float elsewhere = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (i != 2 * 1200 + 1 && i != 2 * 2400 && i != 2 * 3600 + 1)
            elsewhere = std::max(elsewhere, std::abs(samples[i]));
    EXPECT_EQ(elsewhere, 0.0f);
}

TEST(Flanger, TheDelaySweepsUpAndDownOverAbout350000Frames) {
    FlangerState state;
    startFlanger(state);
    float frame[2] = {0, 0};
    float highest = state.sweep, lowest = state.sweep;
    std::vector<int> turnsAt;
    for (int i = 0; i < 400000; ++i) {
        const float step = state.step;
        processFlanger(state, frame, 2);
        highest = std::max(highest, state.sweep);
        lowest = std::min(lowest, state.sweep);
        if (state.step != step) turnsAt.push_back(i);
    }
    EXPECT_GT(highest, 350.0f);
    EXPECT_LT(highest, 350.01f);
    EXPECT_LT(lowest, 0.0f);
    EXPECT_GT(lowest, -0.01f);
    // Up from 175 to 350 (87500 frames), down to 0 (175000 more), up again: 350000 a cycle.
    // The sweep is summed in single precision, so the frame counts are only about right.
    ASSERT_EQ(turnsAt.size(), 2u);
    EXPECT_NEAR(turnsAt[0], 87500, 2000);
    EXPECT_NEAR(turnsAt[1] - turnsAt[0], 175000, 4000);
}

TEST(Flanger, AnImpulseReturnsAfterTheSweptDelay) {
    FlangerState state;
    startFlanger(state);
    std::vector<float> samples(2 * 700, 0.0f);
    samples[0] = 1.0f;
    processFlanger(state, samples.data(), int(samples.size()));
    // Read back at pos + sweep: the impulse written at 0 is read when pos + 175 wraps to 0, 175
    // frames on, shared between two neighbouring frames by the sweep's fraction.
    float where = 0, total = 0;
    for (int frame = 1; frame < 700; ++frame) {
        where += float(frame) * samples[2 * frame];
        total += samples[2 * frame];
    }
    EXPECT_NEAR(total, 1.0f, 0.01f);
    EXPECT_NEAR(where / total, 175.0f, 2.0f);
    EXPECT_FLOAT_EQ(samples[0], 1.0f); // the dry signal passes unscaled
}

// The read follows the sweep without a jump at its turns: the sweep crosses 0 every 7.9 s and
// the read once went from the line's oldest frame to its newest there (a click, 0.33 high on a
// tone). Over two whole cycles, nothing on a loud tone bends harder than the tone itself does.
TEST(Flanger, TheSweptReadNeverJumpsAtTheTurns) {
    constexpr int kRate = 44100;
    constexpr double kHz = 1000, kAmplitude = 0.45; // dry plus wet reach 0.9, a loud tone
    FlangerState state;
    startFlanger(state);
    std::vector<float> samples(2 * 2 * 350000);
    for (std::size_t frame = 0; frame < samples.size() / 2; ++frame) {
        const auto value =
            float(kAmplitude * std::sin(2 * std::numbers::pi * kHz * double(frame) / kRate));
        samples[2 * frame] = samples[2 * frame + 1] = value;
    }
    inBlocks(state, processFlanger, samples, 256);
    // The second difference of the sum of two tones of this amplitude stays within
    // 2 * 2 * amplitude * (1 - cos(2 pi f / rate)); a jump in the read gives far more.
    const double smooth = 4 * kAmplitude * (1 - std::cos(2 * std::numbers::pi * kHz / kRate));
    double sharpest = 0;
    int at = 0;
    for (std::size_t frame = 2 * 350; frame < samples.size() / 2; ++frame) {
        for (int side = 0; side < 2; ++side) {
            const auto x = [&](std::size_t f) {
                return double(samples[2 * f + std::size_t(side)]);
            };
            const double bend = std::abs(x(frame) - 2 * x(frame - 1) + x(frame - 2));
            if (bend > sharpest) {
                sharpest = bend;
                at = int(frame);
            }
        }
    }
    EXPECT_LT(sharpest, 1.05 * smooth) << "at frame " << at;
}

// A mono stream's samples go in pairs; a buffer of an odd count must not reach past its end.
TEST(SampleCallbacks, AnOddCountStaysInsideTheBuffer) {
    RotateState rotate;
    ReverbState reverb;
    FlangerState flanger;
    startRotate(rotate);
    startReverb(reverb);
    startFlanger(flanger);
    for (int count : {1, 3, 255}) {
        std::vector<float> samples(std::size_t(count) + 1, 0.5f);
        samples.back() = 7.0f; // a guard just past the buffer
        processRotate(rotate, samples.data(), count);
        processReverb(reverb, samples.data(), count);
        processFlanger(flanger, samples.data(), count);
        EXPECT_EQ(samples.back(), 7.0f) << count;
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end() - 1, [](float s) {
            return std::isfinite(s) && s > 0;
        })) << count;
    }
}

} // namespace
} // namespace corvala::fx
