// A new frequency on a playing channel glides across the next block instead of stepping at a
// block's edge: a hand moving a record changes its speed continuously. The source is a slow
// ramp, so each output sample tells which source frame it played, and the differences between
// neighbours are the speed frame by frame.

#include "audio/AudioEngine.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace corvala::audio;
using corvala::testing::FixtureFormat;
using corvala::testing::TempDir;

namespace {

constexpr int kRate = 44100;
constexpr double kPerFrame = 1.0 / 65536; // the ramp's rise per source frame

// Source frames per output frame, from the ramp heard on the left side.
std::vector<double> speeds(const std::vector<float>& stereo) {
    std::vector<double> out;
    for (std::size_t i = 2; i + 1 < stereo.size(); i += 2)
        out.push_back((double(stereo[i]) - double(stereo[i - 2])) / kPerFrame);
    return out;
}

TEST(RateGlide, ANewFrequencyGlidesWithinABlockAndLandsOnIt) {
    TempDir dir;
    std::vector<float> ramp(kRate * 2);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(double(i) * kPerFrame);
    const auto path = dir.file("ramp.wav");
    ASSERT_TRUE(corvala::testing::writeAudio(path, FixtureFormat::WavFloat, kRate, 1, ramp));

    struct Case {
        float fromHz, toHz;
    };
    for (const Case c : {Case{44100, 11100}, Case{11100, 44100}, Case{22050, 33075}}) {
        SCOPED_TRACE(c.toHz);
        AudioEngine engine{{.manualClock = true}};
        ASSERT_TRUE(engine.init(kDefaultDevice));
        const Handle channel = engine.streamCreateFile(path, kSampleFloat);
        ASSERT_NE(channel, 0u);
        engine.setAttribute(channel, Attribute::Frequency, c.fromHz);
        ASSERT_TRUE(engine.play(channel));
        std::vector<float> out;
        engine.renderManual(4096, kDefaultDevice, &out); // the lead blocks and the filters settle
        engine.setAttribute(channel, Attribute::Frequency, c.toHz);
        out.clear();
        engine.renderManual(4096, kDefaultDevice, &out);

        const auto speed = speeds(out);
        const double from = c.fromHz / kRate, to = c.toHz / kRate;
        const double lowest = std::min(from, to), highest = std::max(from, to);
        std::size_t firstMoved = speed.size(), firstArrived = speed.size();
        double largestJump = 0;
        for (std::size_t i = 0; i < speed.size(); ++i) {
            EXPECT_GT(speed[i], lowest - 0.02) << i;
            EXPECT_LT(speed[i], highest + 0.02) << i;
            if (firstMoved == speed.size() && std::abs(speed[i] - from) > 0.02) firstMoved = i;
            if (firstArrived == speed.size() && std::abs(speed[i] - to) < 0.01) firstArrived = i;
            if (i > 0) largestJump = std::max(largestJump, std::abs(speed[i] - speed[i - 1]));
        }
        // The change is heard, it lands on the new speed and stays, and no one frame carries
        // more than a fraction of it: a glide, not a step.
        ASSERT_LT(firstArrived, speed.size());
        EXPECT_GE(firstArrived - firstMoved, 128u);
        EXPECT_LT(largestJump, (highest - lowest) / 8);
        const double settled = (out[out.size() - 2] - out[out.size() - 2 - 2 * 1024]) / 1024;
        EXPECT_NEAR(settled / kPerFrame, to, 0.002);
    }
}

} // namespace
