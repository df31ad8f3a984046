/*
 * Computes the magnitude spectrum of 2048 Hann-windowed samples with one FFTW real-to-complex
 * plan, made and destroyed under a process-wide planner lock.
 */
#include "audio/Spectrum.h"

#include <fftw3.h>

#include <cmath>
#include <numbers>

namespace corvala::audio {

std::mutex& fftwPlannerMutex() {
    static std::mutex mutex;
    return mutex;
}

Spectrum::Spectrum() {
    std::lock_guard lock(fftwPlannerMutex());
    in_ = fftwf_alloc_real(kSize);
    auto* out = fftwf_alloc_complex(kBins + 1);
    out_ = out;
    plan_ = fftwf_plan_dft_r2c_1d(kSize, in_, out, FFTW_ESTIMATE);
    double sum = 0;
    for (int i = 0; i < kSize; ++i) {
        window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / kSize));
        sum += window_[i];
    }
    // The Hann window sums to 1024, so a bin-centred sine of amplitude A gives A times 512, and
    // 2/1024 brings it back to A.
    scale_ = static_cast<float>(2.0 / sum);
}

Spectrum::~Spectrum() {
    std::lock_guard lock(fftwPlannerMutex());
    fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
    fftwf_free(in_);
    fftwf_free(out_);
}

void Spectrum::compute(const float* samples, float* magnitudes) {
    // The input and output buffers are shared by every call.
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kSize; ++i)
        in_[i] = samples[i] * window_[i];
    fftwf_execute(static_cast<fftwf_plan>(plan_));
    auto* out = static_cast<fftwf_complex*>(out_);
    for (int k = 0; k < kBins; ++k)
        magnitudes[k] = std::hypot(out[k][0], out[k][1]) * scale_;
}

} // namespace corvala::audio
