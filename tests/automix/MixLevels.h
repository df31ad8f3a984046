#pragma once
// What a recording of the master output says about the songs in it: how loud each fixture song
// (a sine of its own pitch) is in each 10 ms window, when it is heard, and how long the output
// stays quiet.

#include "support/OutputLevel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace corvala::testing::levels {

constexpr int kWindowFrames = 441; // 10 ms: every song's pitch (a multiple of 500 Hz) fits it
constexpr double kWindowSec = kWindowFrames / 44100.0;

// How loud the song of pitch `hz` is in each 10 ms window of a recording: the amplitude of that
// frequency, 1 for one fixture song at full volume.
inline std::vector<double> songLevels(const std::vector<float>& mono, double hz) {
    std::vector<double> levels;
    for (std::size_t start = 0; start + kWindowFrames <= mono.size(); start += kWindowFrames) {
        double re = 0, im = 0;
        for (int i = 0; i < kWindowFrames; ++i) {
            const double phase = 2 * std::numbers::pi * hz * i / 44100.0;
            re += mono[start + std::size_t(i)] * std::cos(phase);
            im += mono[start + std::size_t(i)] * std::sin(phase);
        }
        levels.push_back(2 * std::hypot(re, im) / kWindowFrames / 0.5);
    }
    return levels;
}

// The first and the last window in which a level reaches `floor`; -1 when it never does.
inline std::pair<int, int> heardWindows(const std::vector<double>& levels, double floor) {
    int first = -1, last = -1;
    for (int k = 0; k < int(levels.size()); ++k) {
        if (levels[std::size_t(k)] < floor) continue;
        if (first < 0) first = k;
        last = k;
    }
    return {first, last};
}

using corvala::testing::longestQuietRun;

} // namespace corvala::testing::levels
