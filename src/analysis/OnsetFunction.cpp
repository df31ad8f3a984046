#include "analysis/OnsetFunction.h"

#include "audio/Spectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace corvala::analysis {

namespace {

constexpr int kReducedRate = 11025;

// The hop and window the Queen Mary beat tracker was tuned for: 11.6 ms, at least 20 ms.
int hopFor(int rate) { return std::max(1, int(rate * 0.01161 + 0.5)); }
int windowFor(int rate) {
    int window = 2;
    while (window < rate / 50) window *= 2;
    return window;
}

} // namespace

OnsetFunction::OnsetFunction(int sampleRate)
    : factor_(std::max(1, sampleRate / kReducedRate)), rate_(sampleRate / factor_),
      hop_(hopFor(rate_)), window_(windowFor(rate_)) {
    frame_.assign(std::size_t(window_), 0.0f);
    fill_ = window_ - hop_; // the first window ends with the track's first hop
    hann_.resize(std::size_t(window_));
    for (int i = 0; i < window_; ++i)
        hann_[std::size_t(i)] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / window_));
    const std::size_t bins = std::size_t(window_ / 2 + 1);
    magnitude_.assign(bins, 0.0f);
    re1_.assign(bins, 1.0f);
    im1_.assign(bins, 0.0f);
    re2_.assign(bins, 1.0f);
    im2_.assign(bins, 0.0f);
    std::lock_guard lock(audio::fftwPlannerMutex());
    in_ = fftwf_alloc_real(std::size_t(window_));
    auto* out = fftwf_alloc_complex(bins);
    out_ = out;
    plan_ = fftwf_plan_dft_r2c_1d(window_, in_, out, FFTW_ESTIMATE);
}

OnsetFunction::~OnsetFunction() {
    std::lock_guard lock(audio::fftwPlannerMutex());
    fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
    fftwf_free(in_);
    fftwf_free(out_);
}

void OnsetFunction::add(const float* interleaved, int frames, int channels) {
    // Each reduced sample is the mean of `factor_` frames of every channel: a coarse low-pass,
    // enough for the envelope of onsets, and the mono mix in the same pass.
    const int group = factor_ * channels;
    const float scale = 1.0f / float(group);
    const float* sample = interleaved;
    const float* const end = interleaved + std::ptrdiff_t(frames) * channels;
    while (sample < end) {
        const int take = int(std::min<std::ptrdiff_t>(group - summed_, end - sample));
        float sum = 0;
        for (int i = 0; i < take; ++i) sum += sample[i];
        sample += take;
        sum_ += sum;
        summed_ += take;
        if (summed_ < group) break;
        frame_[std::size_t(fill_++)] = sum_ * scale;
        sum_ = 0;
        summed_ = 0;
        if (fill_ == window_) processWindow();
    }
}

void OnsetFunction::processWindow() {
    for (int i = 0; i < window_; ++i) in_[i] = frame_[std::size_t(i)] * hann_[std::size_t(i)];
    fftwf_execute(static_cast<fftwf_plan>(plan_));
    const auto* out = static_cast<const fftwf_complex*>(out_);
    float* __restrict magnitudes = magnitude_.data();
    float* __restrict re1 = re1_.data();
    float* __restrict im1 = im1_.data();
    float* __restrict re2 = re2_.data();
    float* __restrict im2 = im2_.data();
    float sum = 0;
    const int bins = int(magnitude_.size());
    for (int k = 0; k < bins; ++k) {
        const float re = out[k][0], im = out[k][1];
        // The prediction: the last magnitude, turned by the last phase step again:
        // m1 · u1 · u1 · conj(u2), with u the unit phasors (re, im) / magnitude.
        const float turnRe = re1[k] * re1[k] - im1[k] * im1[k];
        const float turnIm = 2 * re1[k] * im1[k];
        const float predictedRe = magnitudes[k] * (turnRe * re2[k] + turnIm * im2[k]);
        const float predictedIm = magnitudes[k] * (turnIm * re2[k] - turnRe * im2[k]);
        const float dRe = re - predictedRe, dIm = im - predictedIm;
        sum += std::sqrt(dRe * dRe + dIm * dIm);
        const float magnitude = std::sqrt(re * re + im * im);
        const bool silent = magnitude <= 1e-12f;
        const float inverse = silent ? 0.0f : 1.0f / magnitude;
        re2[k] = re1[k];
        im2[k] = im1[k];
        re1[k] = silent ? 1.0f : re * inverse;
        im1[k] = im * inverse;
        magnitudes[k] = magnitude;
    }
    values_.push_back(sum);
    std::copy(frame_.begin() + hop_, frame_.end(), frame_.begin());
    fill_ = window_ - hop_;
}

} // namespace corvala::analysis
