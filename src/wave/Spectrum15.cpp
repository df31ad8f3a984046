#include "wave/Spectrum15.h"

#include <algorithm>
#include <cmath>

namespace corvala::wave {

namespace {

constexpr int kLowLimit = 10;
constexpr int kMidLimit = 20;

// nearbyint follows the default rounding mode, to nearest with halves to even, as the program
// rounds everywhere: a band value of 44.5 gives 44.
int roundEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

float bandSum(std::span<const float> fft, int first, int last) {
    float sum = 0;
    for (int j = first; j <= last && j < static_cast<int>(fft.size()); ++j)
        sum += fft[static_cast<std::size_t>(j)];
    return sum;
}

// The peak falls first and only then catches up with the value, so a steady band holds its mark
// on the value while a dropping one lets it sink by kPeakFall per draw.
void updatePeak(SpectrumState& s, int i) {
    if (s.peaks[i] > 0) s.peaks[i] -= kPeakFall;
    s.peakColours[i] = peakColour(s.peaks[i]);
    if (s.values[i] > s.peaks[i]) s.peaks[i] = s.values[i];
    s.peakY[i] = kSpectrumHeight - 5 - roundEven(s.peaks[i] / 2);
}

// Values are in half-rows; the bar jumps up to a louder value at once and otherwise sinks by
// kBarFall per draw.
void updateBar(SpectrumState& s, int i) {
    int n = roundEven(s.values[i]) / 2;
    if (s.bars[i] > 0) s.bars[i] -= kBarFall;
    if (static_cast<float>(n) > s.bars[i])
        s.bars[i] = static_cast<float>(n);
    else
        n = roundEven(s.bars[i]);
    s.rows[i] = n + 1;
}

} // namespace

BandValues spectrumBands(std::span<const float> fft) {
    BandValues values{};
    for (int i = 0; i < kSpectrumBands; ++i) {
        const float sum = bandSum(fft, kSpectrumEdges[i], kSpectrumEdges[i + 1]);
        values[i] = std::sqrt(std::max(sum, 0.0f)) * 50;
    }
    return values;
}

BandColour rowColour(int height) {
    if (height <= kLowLimit) return BandColour::Low;
    return height < kMidLimit ? BandColour::Mid : BandColour::High;
}

BandColour peakColour(float peak) {
    if (peak <= 2 * kLowLimit) return BandColour::Low;
    return peak < 2 * kMidLimit ? BandColour::Mid : BandColour::High;
}

void updateBands(SpectrumState& spectrum, const BandValues& values) {
    spectrum.values = values;
    for (int i = 0; i < kSpectrumBands; ++i) {
        if (spectrum.showPeaks) updatePeak(spectrum, i);
        updateBar(spectrum, i);
    }
}

void updateSpectrum(SpectrumState& spectrum, std::span<const float> fft) {
    updateBands(spectrum, spectrumBands(fft));
}

bool soundingFft(audio::AudioEngine& engine, const DeckStreams& streams,
                 std::span<float, kFftBins> fft) {
    return engine.getData(streams.sounding(), fft.data(), audio::kDataFft2048) > 0;
}

void toggleSpectrum(SpectrumState& spectrum) {
    if (!spectrum.hidden) {
        spectrum.hidden = true;
        return;
    }
    spectrum.hidden = false;
    spectrum.showPeaks = !spectrum.showPeaks;
}

bool spectrumDue(const MeterSwitches& switches, const TickConditions& tick,
                 const SpectrumState& spectrum) {
    return switches.metersShown && !tick.mixInProgress && !tick.scanRunning && tick.sounding &&
           !spectrum.hidden;
}

} // namespace corvala::wave
