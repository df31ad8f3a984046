#pragma once
// How loud the master output is over the next frames rendered on the manual clock.

#include "audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvala::testing {

// The loudest sample of the master output over the next `frames` frames.
inline float outputPeak(audio::AudioEngine& engine, int frames) {
    std::vector<float> out;
    engine.renderManual(frames, audio::kDefaultDevice, &out);
    float peak = 0;
    for (float sample : out)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

// 10 ms at 44100 Hz: the window silences are measured in.
inline constexpr int kQuietWindowFrames = 441;

// The longest run of 10 ms windows, from `from` on, whose loudness stays under `floor`.
inline int longestQuietRun(const std::vector<float>& mono, std::size_t from, double floor) {
    int run = 0, longest = 0;
    for (std::size_t start = from; start + kQuietWindowFrames <= mono.size();
         start += kQuietWindowFrames) {
        double sum = 0;
        for (int i = 0; i < kQuietWindowFrames; ++i)
            sum += double(mono[start + std::size_t(i)]) * mono[start + std::size_t(i)];
        run = std::sqrt(sum / kQuietWindowFrames) < floor ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace corvala::testing
