#include "audio/LoopSeam.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvala::audio {

namespace {
// The highest device rate the tail buffer is sized for; faster devices get a shorter fade.
constexpr int kMaxDeviceRate = 192000;
constexpr int kMaxFrames = static_cast<int>(kMaxDeviceRate * LoopSeam::kCrossfadeMs / 1000.0);
} // namespace

LoopSeam::LoopSeam(int channels)
    : channels_(channels), tail_(static_cast<std::size_t>(kMaxFrames * channels)) {}

int LoopSeam::frames(double deviceRate) const {
    return std::clamp(static_cast<int>(std::lround(deviceRate * kCrossfadeMs / 1000.0)), 1,
                      kMaxFrames);
}

void LoopSeam::start(int captured, int length) {
    std::fill(tail_.begin() + captured * channels_, tail_.begin() + length * channels_, 0.0f);
    length_ = length;
    position_ = 0;
}

// Equal power (sine and cosine gains): the end and the begin of a loop are different audio, so
// their powers add; a linear fade would dip by 3 dB in the middle of every seam.
void LoopSeam::blend(float* samples, int count) {
    const int n = std::min(count, length_ - position_);
    for (int i = 0; i < n; ++i, ++position_) {
        const double angle = (position_ + 0.5) / length_ * std::numbers::pi / 2;
        const auto in = static_cast<float>(std::sin(angle));
        const auto out = static_cast<float>(std::cos(angle));
        for (int c = 0; c < channels_; ++c) {
            float& sample = samples[i * channels_ + c];
            sample = sample * in + tail_[position_ * channels_ + c] * out;
        }
    }
}

} // namespace corvala::audio
