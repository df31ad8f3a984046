#include "analysis/Loudness.h"

#include <algorithm>
#include <cmath>

namespace corvala::analysis {

namespace {

// The waveform scan's audible level: 1 % of full scale (-40 dBFS). A fade or a hiss below it
// is not music the automix has to wait for.
constexpr float kAudiblePeak = 0.01f;
constexpr double kSilentLufs = -70;

// The loudness meter costs about half a decode at 44.1 kHz. Above 32 kHz it is fed every other
// frame: the spectrum above the new Nyquist folds down rather than vanishing, and the K-weighting
// is flat up there, so the mean square it gates stays within a few hundredths of an LU on music
// (0.2 LU on white noise). The meter runs at the halved rate, with its filters for that rate.
int meterFactor(int sampleRate) { return sampleRate > 32000 ? 2 : 1; }

// Even so it would cost a third of a decode. A track longer than a minute is metered in one
// span of two seconds in four: integrated loudness is a gated mean over 400 ms blocks, and a
// quarter of them, spread evenly over every part of the track, give the same mean within a few
// tenths of an LU on music (the tests compare both ways).
constexpr double kSpanS = 2;
constexpr int kSpansPerMeteredSpan = 4;
constexpr double kLongestFullyMeteredS = 60;

} // namespace

Loudness::Loudness(int sampleRate, int channels, std::int64_t expectedFrames)
    : factor_(meterFactor(sampleRate)),
      spanFrames_(expectedFrames > kLongestFullyMeteredS * sampleRate
                      ? std::int64_t(kSpanS * sampleRate)
                      : 0),
      sampleRate_(sampleRate), channels_(channels) {
    state_ = ebur128_init(unsigned(channels), static_cast<unsigned long>(sampleRate / factor_),
                          EBUR128_MODE_I);
}

Loudness::~Loudness() {
    if (state_) ebur128_destroy(&state_);
}

void Loudness::add(const float* interleaved, int frames) {
    meterSpans(interleaved, frames);
    for (int frame = frames - 1; frame >= 0; --frame) {
        const float* sample = interleaved + std::ptrdiff_t(frame) * channels_;
        bool audible = false;
        for (int c = 0; c < channels_; ++c) audible = audible || std::fabs(sample[c]) >= kAudiblePeak;
        if (audible) {
            audibleEndFrame_ = framesSeen_ + frame + 1;
            break;
        }
    }
    framesSeen_ += frames;
}

void Loudness::meterSpans(const float* interleaved, int frames) {
    if (spanFrames_ == 0) {
        meter(interleaved, frames);
        return;
    }
    for (int done = 0; done < frames;) {
        const std::int64_t at = framesSeen_ + done;
        const int take = int(std::min<std::int64_t>(frames - done, spanFrames_ - at % spanFrames_));
        if ((at / spanFrames_) % kSpansPerMeteredSpan == 0) meter(interleaved + std::ptrdiff_t(done) * channels_, take);
        done += take;
    }
}

void Loudness::meter(const float* interleaved, int frames) {
    if (!state_) return;
    if (factor_ == 1) {
        ebur128_add_frames_float(state_, interleaved, std::size_t(frames));
        return;
    }
    picked_.clear();
    // The frame phase carries across blocks, so every factor_-th frame of the track is metered.
    int frame = skip_;
    for (; frame < frames; frame += factor_)
        picked_.insert(picked_.end(), interleaved + std::ptrdiff_t(frame) * channels_,
                       interleaved + std::ptrdiff_t(frame + 1) * channels_);
    skip_ = frame - frames;
    ebur128_add_frames_float(state_, picked_.data(), picked_.size() / std::size_t(channels_));
}

double Loudness::integratedLufs() const {
    double lufs = kSilentLufs;
    if (!state_ || ebur128_loudness_global(state_, &lufs) != EBUR128_SUCCESS) return kSilentLufs;
    return std::isfinite(lufs) ? std::max(lufs, kSilentLufs) : kSilentLufs;
}

double Loudness::audibleEndS() const { return double(audibleEndFrame_) / sampleRate_; }

} // namespace corvala::analysis
