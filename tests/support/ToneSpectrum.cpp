/*
 * Measures the level of tones in one channel of audio. The constructor windows the samples with a
 * 4-term Blackman-Harris window, runs a real FFT through FFTW, and keeps each bin's power together
 * with the bin width and a scale factor. levelDb rounds a frequency to its nearest bin, and
 * levelAtBin sums that bin with four on either side, so a sine between bins still reads at its
 * amplitude. strongestDb applies the same sum across a range of bins. leftSide takes the left
 * channel out of interleaved stereo to feed the constructor.
 */
#include "support/ToneSpectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvala::testing {

namespace {
constexpr int kMainLobeBins = 4; // the 4-term Blackman-Harris window's half main lobe

// Periodic form, dividing by size rather than size - 1, to match a DFT of length size.
double blackmanHarris(std::size_t n, std::size_t size) {
    const double x = 2 * std::numbers::pi * double(n) / double(size);
    return 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
}
} // namespace

ToneSpectrum::ToneSpectrum(const std::vector<float>& samples, int sampleRate) {
    const std::size_t size = samples.size();
    std::vector<float> windowed(size);
    double windowPower = 0;
    for (std::size_t n = 0; n < size; ++n) {
        const double w = blackmanHarris(n, size);
        windowed[n] = static_cast<float>(samples[n] * w);
        // The sum of w squared is the windowPower term in the Parseval scale below.
        windowPower += w * w;
    }
    std::vector<fftwf_complex> spectrum(size / 2 + 1);
    // FFTW_ESTIMATE plans without trial runs, so the input already written into windowed is not
    // overwritten by planning.
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(static_cast<int>(size), windowed.data(),
                                            spectrum.data(), FFTW_ESTIMATE);
    fftwf_execute(plan);
    fftwf_destroy_plan(plan);
    power_.resize(spectrum.size());
    for (std::size_t k = 0; k < spectrum.size(); ++k)
        power_[k] =
            double(spectrum[k][0]) * spectrum[k][0] + double(spectrum[k][1]) * spectrum[k][1];
    // For example, 48000 Hz over 65536 samples gives about 0.732 Hz per bin.
    binHz_ = double(sampleRate) / double(size);
    // A sine of amplitude A puts A^2 / 4 * size * windowPower into its main lobe (Parseval).
    scale_ = 4.0 / (double(size) * windowPower);
}

double ToneSpectrum::levelAtBin(int bin) const {
    const int last = static_cast<int>(power_.size()) - 1;
    double sum = 0;
    // The lobe is clipped at DC and at the last bin, so fewer bins are summed near the ends.
    for (int k = std::max(0, bin - kMainLobeBins); k <= std::min(last, bin + kMainLobeBins); ++k)
        sum += power_[k];
    // The 1e-30 floor gives silence -300 dB instead of the log of zero, which matches
    // strongestDb's starting value.
    return 10 * std::log10(std::max(sum * scale_, 1e-30));
}

double ToneSpectrum::levelDb(double hz) const {
    return levelAtBin(static_cast<int>(std::lround(hz / binHz_)));
}

double ToneSpectrum::strongestDb(double fromHz, double toHz, double skipHz,
                                 double skipWidthHz) const {
    double strongest = -300;
    // Only bins whose centres lie inside the range count: the ceil of fromHz and the floor of
    // toHz, capped at the last bin.
    const int last = std::min(static_cast<int>(toHz / binHz_), int(power_.size()) - 1);
    for (int k = static_cast<int>(std::ceil(fromHz / binHz_)); k <= last; ++k)
        if (std::fabs(k * binHz_ - skipHz) > skipWidthHz)
            strongest = std::max(strongest, levelAtBin(k));
    return strongest;
}

std::vector<float> leftSide(const std::vector<float>& stereo, std::size_t fromFrame,
                            std::size_t frames) {
    std::vector<float> left(frames);
    for (std::size_t i = 0; i < frames; ++i)
        left[i] = stereo[2 * (fromFrame + i)];
    return left;
}

} // namespace corvala::testing
