#include "audio/RateConverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace corvala::audio {

namespace {
// The filters' half length in source frames at ratios of 1 and up (zita-resampler lengthens it
// by 1 / ratio below 1). The transition band, some 5 / half length of the source's half rate
// wide, is where accuracy is traded for time, and the work per frame grows with the length.
// A source whose half rate lies in the audible band (a 22050 Hz file) gets the long filter:
// its top octave keeps its level and its images stay 60 dB down. From 40 kHz up a filter for
// playing faster must end its transition below the output's half rate and still pass 16 kHz;
// one for playing slower may centre it on the source's half rate, above 20 kHz.
constexpr unsigned kAudibleHalfLength = 32;
constexpr unsigned kFasterHalfLength = 14;
constexpr unsigned kSlowerHalfLength = 12;
constexpr int kAudibleHalfRateHz = 20000;
// Where the filter's response is down by half, as a share of the half rate it keeps. Playing
// slower than the source has no alias to fear, only the images just above the source's half
// rate, so the cut sits close to it; playing faster, the whole transition band lies below
// the half rate of the output (zita-resampler's own choice).
constexpr double kSlowerCutoff = 0.97;
// How much faster than its own rate a stream still plays through the slower filter.
constexpr double kSlowerReach = 0.97;
// The window of source frames: room for a chunk at the highest step, the filter's reach on
// both sides and the silence padded after the source's end.
constexpr std::int64_t kWindowFrames = 4096;
// Output frames made at once: the crossfade's scratch holds this many.
constexpr int kChunkFrames = 256;
} // namespace

RateConverter::RateConverter(int channels, ResampleQuality quality, int sourceRate, int outputRate)
    : channels_(channels), quality_(quality), nominalRatio_(double(outputRate) / sourceRate),
      window_(static_cast<std::size_t>(kWindowFrames * channels)),
      fadeScratch_(static_cast<std::size_t>(kChunkFrames * channels)) {
    const bool audible = sourceRate < 2 * kAudibleHalfRateHz;
    setUp(slower_, nominalRatio_, audible);
    setUp(faster_, nominalRatio_ / kMaxSpeedUp, audible);
    reset();
}

void RateConverter::setUp(Filter& filter, double designRatio, bool audibleHalfRate) {
    const bool slower = designRatio >= 1;
    const unsigned halfLength = audibleHalfRate ? kAudibleHalfLength
                                : slower        ? kSlowerHalfLength
                                                : kFasterHalfLength;
    const double cutoff = slower ? kSlowerCutoff : 1.0 - 2.2 / halfLength;
    filter.designRatio = designRatio;
    filter.ready = filter.resampler.setup(designRatio, static_cast<unsigned>(channels_), halfLength,
                                          cutoff) == 0;
    if (filter.ready) history_ = std::max(history_, filter.resampler.inpsize() / 2);
}

void RateConverter::reset(int historyFrames) {
    windowStart_ = -history_;
    windowFrames_ = history_ - std::clamp(historyFrames, 0, history_);
    std::fill_n(window_.begin(), windowFrames_ * channels_, 0.0f);
    ended_ = false;
    endFrame_ = 0;
    position_ = 0;
    started_ = false;
    mode_ = Mode::Linear;
    fadeDone_ = kCrossfadeFrames;
}

RateConverter::Mode RateConverter::modeFor(double ratio) const {
    if (quality_ == ResampleQuality::Linear) return Mode::Linear;
    // At the source's own rate on a whole frame, interpolation is an exact copy.
    if (ratio == 1.0 && mode_ == Mode::Linear && position_ == std::floor(position_))
        return Mode::Linear;
    // A little faster than the stream's own rate, the slower filter's aliases stay above
    // 20 kHz; changing filters for a pitch of a few tenths of a percent would be a waste.
    if (ratio >= kSlowerReach * nominalRatio_)
        return slower_.ready && ratio <= 16 * nominalRatio_ ? Mode::Slower : Mode::Linear;
    return faster_.ready && ratio >= faster_.designRatio ? Mode::Faster : Mode::Linear;
}

void RateConverter::switchTo(Mode mode) {
    if (mode == mode_) return;
    if (mode != Mode::Linear) prime(mode == Mode::Slower ? slower_ : faster_);
    if (started_) {
        fadingFrom_ = mode_;
        fadeDone_ = 0;
    }
    mode_ = mode;
}

// The filter takes in the frames its first output reads: its half length behind the position
// and as many ahead, so output and position agree from the first frame on.
void RateConverter::prime(Filter& filter) {
    filter.resampler.reset();
    const double whole = std::floor(position_);
    filter.resampler.set_phase(position_ - whole);
    filter.fed = static_cast<std::int64_t>(whole) - (filter.resampler.inpsize() / 2 - 1);
}

int RateConverter::produce(float* out, int frames, double ratio, const Pull& pull) {
    switchTo(modeFor(ratio));
    const double step = 1.0 / ratio;
    int produced = 0;
    while (produced < frames) {
        const int n = prepare(frames - produced, step, pull);
        if (n <= 0) break; // the source ended and all of it was played
        float* at = out + produced * channels_;
        render(mode_, at, n, ratio);
        blendFade(at, n, ratio);
        position_ += n * step;
        produced += n;
        started_ = true;
    }
    return produced;
}

// Makes the window hold every frame the next outputs read; returns how many can be made.
int RateConverter::prepare(int frames, double step, const Pull& pull) {
    const std::int64_t reach = history_ + 2; // past the position: the filter's half, and one
    const auto lastRead = [&](int outputs) {
        return static_cast<std::int64_t>(position_ + (outputs - 1) * step) + reach;
    };
    int n = std::min(frames, kChunkFrames);
    if (!ended_ && lastRead(n) >= windowEnd()) refill(pull);
    if (ended_) {
        const double left = std::ceil((double(endFrame_) - position_) / step);
        n = static_cast<int>(std::clamp(left, 0.0, double(n)));
    }
    while (n > 0 && lastRead(n) >= windowEnd())
        --n;
    return n;
}

// Keeps the frames the renderers may still read, moved to the front, and pulls more after them.
// At the source's end the filter's reach is padded with silence.
void RateConverter::refill(const Pull& pull) {
    const std::int64_t keepFrom =
        std::max(windowStart_, static_cast<std::int64_t>(std::floor(position_)) - history_ - 1);
    const std::int64_t drop = keepFrom - windowStart_;
    windowFrames_ -= drop;
    std::memmove(window_.data(), window_.data() + drop * channels_,
                 sizeof(float) * static_cast<std::size_t>(windowFrames_ * channels_));
    windowStart_ = keepFrom;
    const std::int64_t padding = history_ + 2;
    const std::int64_t wanted = kWindowFrames - windowFrames_ - padding;
    const std::int64_t got = pull(window_.data() + windowFrames_ * channels_, wanted);
    windowFrames_ += got;
    if (got >= wanted) return;
    ended_ = true;
    endFrame_ = windowEnd();
    std::fill_n(window_.begin() + windowFrames_ * channels_, padding * channels_, 0.0f);
    windowFrames_ += padding;
}

void RateConverter::render(Mode mode, float* out, int frames, double ratio) {
    if (mode == Mode::Linear)
        renderLinear(out, frames, 1.0 / ratio);
    else
        renderFiltered(mode == Mode::Slower ? slower_ : faster_, out, frames, ratio);
}

void RateConverter::renderLinear(float* out, int frames, double step) const {
    if (channels_ == 1)
        interpolate<1>(out, frames, step);
    else
        interpolate<2>(out, frames, step);
}

template <int Channels> void RateConverter::interpolate(float* out, int frames, double step) const {
    const float* in = window_.data();
    const double origin = position_ - double(windowStart_);
    for (int k = 0; k < frames; ++k) {
        const double at = origin + k * step;
        const auto index = static_cast<std::int64_t>(at);
        const auto fraction = static_cast<float>(at - double(index));
        const float* a = in + index * Channels;
        for (int c = 0; c < Channels; ++c)
            out[k * Channels + c] = a[c] + fraction * (a[c + Channels] - a[c]);
    }
}

void RateConverter::renderFiltered(Filter& filter, float* out, int frames, double ratio) {
    VResampler& resampler = filter.resampler;
    resampler.set_rratio(ratio / filter.designRatio);
    resampler.inp_data = window_.data() + (filter.fed - windowStart_) * channels_;
    resampler.inp_count = static_cast<unsigned>(windowEnd() - filter.fed);
    resampler.out_data = out;
    resampler.out_count = static_cast<unsigned>(frames);
    resampler.process();
    filter.fed = windowEnd() - resampler.inp_count;
}

// The mode left fades out under the new one, both at the same source positions.
void RateConverter::blendFade(float* out, int frames, double ratio) {
    if (fadeDone_ >= kCrossfadeFrames) return;
    const int n = std::min(frames, kCrossfadeFrames - fadeDone_);
    render(fadingFrom_, fadeScratch_.data(), n, ratio);
    for (int k = 0; k < n; ++k) {
        const float in = (float(fadeDone_ + k) + 0.5f) / float(kCrossfadeFrames);
        for (int c = 0; c < channels_; ++c) {
            float& sample = out[k * channels_ + c];
            sample =
                fadeScratch_[k * channels_ + c] + in * (sample - fadeScratch_[k * channels_ + c]);
        }
    }
    fadeDone_ += n;
}

} // namespace corvala::audio
