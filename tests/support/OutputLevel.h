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

} // namespace corvala::testing
