#pragma once
// An onset detection function for the beat tracker: the complex spectral difference (how far
// each frame's spectrum lies from the one predicted from the two before it, in magnitude and
// phase), as the Queen Mary tracker expects it, one value per 11.6 ms hop.
//
// Computed on the mono mix brought down to about 11 kHz (the kicks, snares and bass that carry
// the beat), with a float FFT and without a sine or arctangent per bin: the phase prediction
// 2·φ(n-1) − φ(n-2) is the product of unit phasors u(n-1)² · conj(u(n-2)). That keeps the
// function a small part of a decode's cost. One thread at a time.

#include <vector>

namespace corvala::analysis {

class OnsetFunction {
  public:
    explicit OnsetFunction(int sampleRate);
    ~OnsetFunction();
    OnsetFunction(const OnsetFunction&) = delete;
    OnsetFunction& operator=(const OnsetFunction&) = delete;

    void add(const float* interleaved, int frames, int channels);

    const std::vector<double>& values() const { return values_; }
    int rate() const { return rate_; }     // of the reduced signal
    int hop() const { return hop_; }       // frames of the reduced signal per value
    int window() const { return window_; } // frames of the reduced signal per spectrum

  private:
    void processWindow();

    int factor_; // input frames averaged into one
    int rate_;
    int hop_;
    int window_;
    float sum_ = 0; // of the input frames gathered towards the next reduced one
    int summed_ = 0; // samples (of all channels) in sum_
    std::vector<float> frame_; // the last window_ reduced samples, oldest first
    int fill_ = 0;
    std::vector<float> hann_;
    float* in_ = nullptr;                     // FFTW buffers and plan
    void* out_ = nullptr;
    void* plan_ = nullptr;
    // Per bin: the previous frame's magnitude and unit phasor (re1_, im1_), and the unit phasor
    // of the frame before it (re2_, im2_); separate arrays, so the loop over bins vectorises.
    std::vector<float> magnitude_, re1_, im1_, re2_, im2_;
    std::vector<double> values_;
};

} // namespace corvala::analysis
