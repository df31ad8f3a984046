#pragma once
// The levels of tones in a stretch of audio, for tests that measure what a converter or a
// filter does to a sine: a Blackman-Harris windowed FFT (side lobes under -92 dB), each level
// the power of the window's main lobe around a frequency, so a sine reads as its amplitude
// whether it falls on a bin or between two.

#include <vector>

namespace corvala::testing {

class ToneSpectrum {
  public:
    // `samples`: one channel; its length must be a power of two.
    ToneSpectrum(const std::vector<float>& samples, int sampleRate);

    // dB against a sine of amplitude 1.
    double levelDb(double hz) const;
    // The strongest level between `fromHz` and `toHz`, leaving out `skipWidthHz` on either side
    // of `skipHz` (the tone itself).
    double strongestDb(double fromHz, double toHz, double skipHz, double skipWidthHz) const;

  private:
    double levelAtBin(int bin) const;

    std::vector<double> power_; // squared magnitude of each bin
    double binHz_ = 0;
    double scale_ = 0; // turns a main lobe's power into a squared amplitude
};

// Every other sample of interleaved stereo: the left side.
std::vector<float> leftSide(const std::vector<float>& stereo, std::size_t fromFrame,
                            std::size_t frames);

} // namespace corvala::testing
