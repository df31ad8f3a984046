#include "audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace corvala::audio {

namespace {
constexpr float kAttackSlope = 1.0f / float(MasterLimiter::kAttackFrames);
} // namespace

MasterLimiter::MasterLimiter(int sampleRate)
    : releaseStep_(
          static_cast<float>(std::pow(10.0, kReleaseDbPerSecond / 20.0 / std::max(sampleRate, 1)))),
      limit_(static_cast<std::size_t>(kMaxBlockFrames), 1.0f) {}

namespace {
// True when every sample is a finite number at or under the ceiling (a NaN fails the compare).
// Kept branch-free so the compiler can take it a vector at a time: this is the common case.
bool allUnderCeiling(const float* samples, int count) {
    int over = 0;
    for (int i = 0; i < count; ++i)
        over |= !(std::abs(samples[i]) <= MasterLimiter::kCeiling);
    return over == 0;
}
} // namespace

void MasterLimiter::process(float* stereo, int frames) {
    // Nothing to hold down and nothing to catch: the block passes untouched.
    if (gain_ == 1.0f && allUnderCeiling(stereo, 2 * frames)) return;
    for (int done = 0; done < frames; done += kMaxBlockFrames)
        processPart(stereo + 2 * done, std::min(kMaxBlockFrames, frames - done));
}

void MasterLimiter::processPart(float* stereo, int frames) {
    // Backwards: the gain each frame needs for itself, and no more than a ramp's step above
    // what the frames after it need, so the gain is already on its way down before a peak.
    float ahead = 1.0f;
    for (int i = frames - 1; i >= 0; --i) {
        float& left = stereo[2 * i];
        float& right = stereo[2 * i + 1];
        // Anything but a finite number would poison the gain and silence the output.
        if (!std::isfinite(left)) left = 0.0f;
        if (!std::isfinite(right)) right = 0.0f;
        const float peak = std::max(std::abs(left), std::abs(right));
        float needed = peak > kCeiling ? kCeiling / peak : 1.0f;
        // The quotient may round up; the product must not pass the ceiling.
        while (peak * needed > kCeiling)
            needed = std::nextafter(needed, 0.0f);
        ahead = std::min(needed, ahead + kAttackSlope);
        limit_[static_cast<std::size_t>(i)] = ahead;
    }
    // Forwards: recover at the release rate, never above the limit.
    float gain = gain_;
    for (int i = 0; i < frames; ++i) {
        gain = std::min(limit_[static_cast<std::size_t>(i)], std::min(1.0f, gain * releaseStep_));
        if (gain == 1.0f) continue;
        stereo[2 * i] *= gain;
        stereo[2 * i + 1] *= gain;
    }
    gain_ = gain;
}

} // namespace corvala::audio
