// Each effect's audible signature on a deck of the program, heard at the master output on the
// manual clock: echo repeats, the chorus's delayed copy, reverb's decaying tail, rotate's
// panning, and the bands that cut hi and cut low take down.

#include "FxHarness.h"

#include "fx/Equaliser.h"

#include <gtest/gtest.h>

namespace corvala::testing {
namespace {

// 100 ms of tone, then silence.
std::vector<float> burst(int toneFrames, int totalFrames, double hz = 1000) {
    auto samples = FxHarness::tone(hz, 0.3, totalFrames);
    std::fill(samples.begin() + toneFrames, samples.end(), 0.0f);
    return samples;
}

constexpr int kMs = FxHarness::kRate / 1000;

TEST(Signatures, EchoRepeatsTheBurstEvery500MsFeedingBackAtHalf) {
    FxHarness h;
    h.toggle(1, fx::Switch::Echo); // set while stopped: Play installs it
    h.playing(1, burst(100 * kMs, 2 * FxHarness::kRate));
    const auto out = h.render(1300 * kMs);
    const double dry = rms(out, 0, 10 * kMs, 90 * kMs);
    const double gap = rms(out, 0, 150 * kMs, 450 * kMs);
    const double first = rms(out, 0, 510 * kMs, 590 * kMs);
    const double second = rms(out, 0, 1010 * kMs, 1090 * kMs);
    EXPECT_LT(gap, dry / 1000);
    EXPECT_NEAR(first / dry, 1.0, 0.1); // half dry then, half wet now: the same level
    EXPECT_NEAR(second / first, 0.5, 0.05);
}

TEST(Signatures, ChorusAddsACopy16MsLater) {
    FxHarness h;
    h.toggle(1, fx::Switch::Chorus);
    h.playing(1, burst(2 * kMs, FxHarness::kRate, 2000));
    const auto out = h.render(60 * kMs);
    const double dry = rms(out, 0, 0, 2 * kMs);
    EXPECT_LT(rms(out, 0, 4 * kMs, 14 * kMs), dry / 100);
    EXPECT_GT(rms(out, 0, 15 * kMs, 19 * kMs), dry / 10);
}

TEST(Signatures, ReverbTailHalvesEvery1200Frames) {
    FxHarness h;
    h.toggle(1, fx::Switch::Reverb);
    h.playing(1, burst(1200, FxHarness::kRate, 441));
    const auto out = h.render(6 * 1200);
    // Each 1200 frames the stored output comes back crossed and halved.
    for (int period = 1; period < 5; ++period) {
        const double now = rms(out, 0, period * 1200, (period + 1) * 1200);
        const double next = rms(out, 0, (period + 1) * 1200, (period + 2) * 1200);
        EXPECT_NEAR(next / now, 0.5, 0.02) << period;
    }
}

TEST(Signatures, RotateMovesTheSoundBetweenTheSides) {
    FxHarness h;
    h.toggle(1, fx::Switch::Rotate);
    h.playingSine(1, 1000);
    // From pi/4 (both sides 0.707) towards pi/2 (left only) in ~26180 frames, then on to the
    // right: pi/4 more brings it back to the middle, pi/2 more to the right alone.
    const auto out = h.render(80000);
    auto balance = [&](int frame) {
        return rms(out, 0, frame, frame + 441) / rms(out, 1, frame, frame + 441);
    };
    EXPECT_NEAR(balance(0), 1.0, 0.05);
    EXPECT_GT(balance(26000), 20.0);
    EXPECT_NEAR(balance(52150), 1.0, 0.05);
    EXPECT_LT(balance(78300), 0.05);
}

struct CutCase {
    fx::Switch which;
    double cutHz, keptHz;
};

class Cuts : public ::testing::TestWithParam<CutCase> {};

TEST_P(Cuts, TakeTheirBandsDownAndLeaveTheOthers) {
    const CutCase c = GetParam();
    auto levelWith = [&](double hz, bool cut) {
        FxHarness h;
        h.playingSine(1, hz);
        if (cut) h.toggle(1, c.which);
        h.render(200 * kMs);
        return rms(h.render(100 * kMs), 0, 0, 100 * kMs);
    };
    EXPECT_LT(decibels(levelWith(c.cutHz, true) / levelWith(c.cutHz, false)), -14.0);
    EXPECT_NEAR(decibels(levelWith(c.keptHz, true) / levelWith(c.keptHz, false)), 0.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Effects, Cuts,
                         ::testing::Values(CutCase{fx::Switch::CutHigh, 12000, 200},
                                           CutCase{fx::Switch::CutLow, 60, 5000}));

TEST(Signatures, CutsMoveTheBandsAndTheEqualiserSwitch) {
    FxHarness h;
    auto& deck = h.playingSine(1, 1000);
    auto& fx = h.fxOf(1);
    h.toggle(1, fx::Switch::CutLow);
    EXPECT_TRUE(fx.eqOn);
    EXPECT_EQ(fx.bandPosition,
              (std::array<int, 15>{30, 30, 30, 30, 20, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}));
    h.toggle(1, fx::Switch::CutLow);
    EXPECT_FALSE(fx.eqOn);
    EXPECT_EQ(fx.bandPosition,
              (std::array<int, 15>{15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}));
    // Without a channel the cut refuses and its switch stays off.
    deck::stopDeck(h.context, deck);
    h.toggle(1, fx::Switch::CutHigh);
    EXPECT_FALSE(fx.cutHighOn);
}

} // namespace
} // namespace corvala::testing
