// Fitting one constant grid to a tracker's beats, and the choice between a grid and the grids
// at half and double its tempo. The tracker's beats come with jitter, rests (gaps of whole beats)
// and slips; the grid must still land within a hundredth of a BPM and a few milliseconds.

#include "analysis/BeatGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace corvala::analysis;

namespace {

struct Beats {
    double bpm;
    double firstS;
    int count;
    double jitterS = 0.006;      // the tracker's 11.6 ms hop, and a human drummer
    std::vector<int> restsAt{};  // beat numbers left out (a break)
    std::vector<int> slipsAt{};  // beats moved by a third of a beat (a tracker slip)
};

std::vector<double> beatTimes(const Beats& b, unsigned seed = 1) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-b.jitterS, b.jitterS);
    const double periodS = 60 / b.bpm;
    std::vector<double> times;
    for (int n = 0; n < b.count; ++n) {
        if (std::find(b.restsAt.begin(), b.restsAt.end(), n) != b.restsAt.end()) continue;
        double t = b.firstS + n * periodS + jitter(random);
        if (std::find(b.slipsAt.begin(), b.slipsAt.end(), n) != b.slipsAt.end()) t += periodS / 3;
        times.push_back(t);
    }
    return times;
}

// The distance of `timeS` from the nearest beat of a grid, in seconds.
double offGrid(const BeatGrid& grid, double timeS) {
    const double periodS = 60 / grid.bpm;
    const double phase = std::fmod(timeS - grid.firstBeatS, periodS);
    return std::min(std::abs(phase), periodS - std::abs(phase));
}

} // namespace

TEST(BeatGrid, FitsOneTempoThroughJitterRestsAndSlips) {
    std::vector<int> longBreak;
    for (int n = 64; n < 96; ++n) longBreak.push_back(n);
    const Beats cases[] = {
        {128, 0.31, 400},
        {60, 0.05, 120},
        {200, 1.2, 600, 0.008},
        {174, 0.4, 500, 0.006, longBreak},
        {93.5, 0.2, 300, 0.006, {10, 11, 50, 51, 52, 53}, {5, 77, 140, 141}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bpm);
        const BeatGrid grid = fitGrid(beatTimes(c));
        EXPECT_NEAR(grid.bpm, c.bpm, 0.01 * c.bpm / 100 + 0.01);
        EXPECT_LT(offGrid(grid, c.firstS), 0.004);
        // The first beat of the grid lies at or after the start, within one beat of it.
        EXPECT_GE(grid.firstBeatS, 0);
        EXPECT_LT(grid.firstBeatS, 60 / c.bpm);
    }
}

TEST(BeatGrid, MedianIntervalIsTheTrackersOwnTempo) {
    EXPECT_NEAR(medianIntervalBpm(beatTimes({120, 0.5, 100, 0})), 120, 1e-9);
    EXPECT_EQ(medianIntervalBpm({}), 0);
    EXPECT_EQ(medianIntervalBpm({1.0}), 0);
}

TEST(BeatGrid, TooFewBeatsGiveNoGrid) {
    EXPECT_EQ(fitGrid({}).bpm, 0);
    EXPECT_EQ(fitGrid({0.5, 1.0, 1.5}).bpm, 0);
    EXPECT_EQ(fitGrid({1.0, 1.0, 1.0, 1.0}).bpm, 0); // no interval: no tempo
}

namespace {

// An onset curve at 100 values a second with pulses of the given strengths at the given times.
std::vector<double> pulses(double seconds, double periodS, double firstS,
                           const std::vector<double>& strengthsInTurn) {
    std::vector<double> curve(std::size_t(seconds * 100), 1.0); // a floor of background
    int n = 0;
    for (double t = firstS; t < seconds; t += periodS, ++n) {
        const auto at = std::size_t(std::lround(t * 100));
        if (at < curve.size()) curve[at] += strengthsInTurn[std::size_t(n) % strengthsInTurn.size()];
    }
    return curve;
}

} // namespace

TEST(BeatGrid, MetricalLevelFollowsWhereTheOnsetsAre) {
    struct Case {
        const char* what;
        BeatGrid tracked;
        std::vector<double> curve;
        double expectedBpm;
        double beatS; // a beat the chosen grid must hold
    };
    const Case cases[] = {
        // Beats of 170 BPM, all alike, of which the tracker took every other: double.
        {"fast beats halved", {85, 0.5}, pulses(30, 60.0 / 170, 0.5, {10}), 170, 0.5 + 60.0 / 170},
        // Kick, offbeat hat, snare, offbeat hat at 124 BPM: the hats are weaker; keep.
        {"offbeat hats", {124, 0.5}, pulses(30, 30.0 / 124, 0.5, {10, 3, 8, 3}), 124, 0.5},
        // A kick every second and nothing between, tracked at 120 between the kicks: halve,
        // onto the kicks.
        {"slow beats doubled", {120, 0.5}, pulses(30, 1.0, 1.0, {10}), 60, 1.0},
        // A steady backbeat at 100: kick and snare alike enough; keep.
        {"backbeat", {100, 0.3}, pulses(30, 0.6, 0.3, {10, 7}), 100, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BeatGrid chosen = chooseMetricalLevel(c.tracked, OnsetCurve{c.curve, 0.01, 0});
        EXPECT_NEAR(chosen.bpm, c.expectedBpm, 1e-9);
        EXPECT_LT(offGrid(chosen, c.beatS), 0.011);
    }
}

TEST(BeatGrid, OnlyOnsetsOnTheBeatsMakeABeat) {
    // Beats at 120 on a background: a beat. The same background alone, or onsets everywhere at
    // random (noise), offered the tracker's 120 BPM grid: none.
    std::mt19937 random(4);
    std::uniform_real_distribution<double> noise(0.5, 1.5);
    std::vector<double> background(3000);
    for (auto& value : background) value = noise(random);
    auto beats = background;
    for (std::size_t at = 25; at < beats.size(); at += 50) beats[at] += 6;
    const BeatGrid grid{120, 0.25};
    EXPECT_TRUE(clearBeat(grid, OnsetCurve{beats, 0.01, 0}));
    EXPECT_FALSE(clearBeat(grid, OnsetCurve{background, 0.01, 0}));
    EXPECT_FALSE(clearBeat({}, OnsetCurve{beats, 0.01, 0}));
}
