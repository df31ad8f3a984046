#pragma once
// The 2048-point FFT behind getData(kDataFft2048): Hann window, 1024 magnitudes scaled so that a
// sine of amplitude A centred on a bin reads A in that bin.

#include <array>
#include <mutex>

namespace corvala::audio {

// FFTW's planner is not thread-safe: whoever makes or destroys a plan holds this (engines and
// analyses are made on several threads).
std::mutex& fftwPlannerMutex();

class Spectrum {
  public:
    static constexpr int kSize = 2048;
    static constexpr int kBins = kSize / 2;

    Spectrum();
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    void compute(const float* samples, float* magnitudes);

  private:
    std::mutex mutex_;
    float* in_;
    void* out_;  // fftwf_complex[kBins + 1]
    void* plan_; // fftwf_plan
    std::array<float, kSize> window_;
    float scale_;
};

} // namespace corvala::audio
