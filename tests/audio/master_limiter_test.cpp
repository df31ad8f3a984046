// The master limiter alone: bit-identical below full scale, never over it above, the gain
// ramping down ahead of a peak within the block, and bit-identical again once the loud part is
// over.

#include "audio/MasterLimiter.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace corvala::audio {
namespace {

constexpr int kRate = 44100;

std::vector<float> scaled(std::vector<float> samples, float gain) {
    for (float& sample : samples)
        sample *= gain;
    return samples;
}

// The input through a fresh limiter in blocks of `block` frames, as a device renders.
std::vector<float> limit(std::vector<float> samples, int block) {
    MasterLimiter limiter(kRate);
    const int frames = int(samples.size() / 2);
    for (int at = 0; at < frames; at += block)
        limiter.process(samples.data() + 2 * at, std::min(block, frames - at));
    return samples;
}

float peakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (const float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

// The gain each frame left with, where the input is loud enough to tell.
std::vector<float> gainsOf(const std::vector<float>& in, const std::vector<float>& out) {
    std::vector<float> gains;
    for (std::size_t i = 0; i < in.size(); i += 2)
        gains.push_back(std::abs(in[i]) > 0.05f ? out[i] / in[i]
                        : gains.empty()         ? 1
                                                : gains.back());
    return gains;
}

TEST(MasterLimiter, MusicUpToTheCeilingPassesBitIdentical) {
    const auto music = testing::music(kRate, 5 * kRate); // peaks at -0.5 dBFS
    // Just under the ceiling, whichever way the scaling rounds.
    const auto atFullScale = scaled(music, 0.9999f * MasterLimiter::kCeiling / peakOf(music));
    ASSERT_LE(peakOf(atFullScale), MasterLimiter::kCeiling);
    for (const auto& input : {music, atFullScale}) {
        const auto out = limit(input, 256);
        ASSERT_EQ(out.size(), input.size());
        for (std::size_t i = 0; i < input.size(); ++i)
            ASSERT_EQ(out[i], input[i]) << i; // bit for bit, and not a frame late
    }
}

struct LoudCase {
    const char* name;
    float gain; // on top of music that peaks at -0.5 dBFS
    int block;  // frames a device renders at a time
};

class LoudMaster : public ::testing::TestWithParam<LoudCase> {};

// The levels the effects reached on music: the flanger 1.35, the "Loudness" preset +14 dB.
TEST_P(LoudMaster, StaysAtFullScaleWithTheGainRampingAheadOfThePeaks) {
    const auto input = scaled(testing::music(kRate, 4 * kRate), GetParam().gain);
    const auto out = limit(input, GetParam().block);
    EXPECT_LE(peakOf(out), MasterLimiter::kCeiling);
    EXPECT_GT(peakOf(out), 0.97f); // held down no more than needed
    // Inside a block the gain falls no faster than the attack ramp allows; only a block's first
    // frame, with nothing seen before it, may take a larger step.
    const auto gains = gainsOf(input, out);
    float largestStep = 0;
    for (std::size_t i = 1; i < gains.size(); ++i)
        if (int(i) % GetParam().block != 0)
            largestStep = std::max(largestStep, gains[i - 1] - gains[i]);
    EXPECT_LE(largestStep, 1.01f / MasterLimiter::kAttackFrames);
}

const LoudCase kLoudCases[] = {{"JustOverIn256", 1.1f, 256},
                               {"FlangerOnMusicIn256", 1.43f, 256},
                               {"Plus14dBIn256", 5.0f, 256},
                               {"Plus14dBIn1024", 5.0f, 1024}};

INSTANTIATE_TEST_SUITE_P(MasterLimiter, LoudMaster, ::testing::ValuesIn(kLoudCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MasterLimiter, RecoversToBitIdenticalAfterALoudPart) {
    auto input = scaled(testing::music(kRate, kRate), 3.0f);
    const std::size_t loudSize = input.size();
    const auto quiet = scaled(testing::music(kRate, 4 * kRate, 2), 0.5f);
    input.insert(input.end(), quiet.begin(), quiet.end());
    const auto out = limit(input, 256);
    // 40 dB/s: back from about -10 dB within a third of a second; exact from then on.
    for (std::size_t i = loudSize + std::size_t(2 * kRate); i < input.size(); ++i)
        ASSERT_EQ(out[i], input[i]) << i;
}

TEST(MasterLimiter, ANonNumberNeitherPassesNorDeafensTheOutput) {
    auto input = testing::music(kRate, kRate);
    input[1000] = std::numeric_limits<float>::quiet_NaN();
    input[1001] = std::numeric_limits<float>::infinity();
    const auto out = limit(input, 256);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return std::isfinite(s); }));
    for (std::size_t i = 2048; i < input.size(); ++i)
        ASSERT_EQ(out[i], input[i]) << i;
}

} // namespace
} // namespace corvala::audio
