#pragma once
// The logic behind a deck's 15-band spectrum: the band values from the engine's 2048-point FFT,
// and the bars and peak marks that fall back a fixed step on every draw. A view paints from
// SpectrumState; no drawing happens here.
//
// The falls are counted in draws, not in time: the deck's tick draws at its own steady rate,
// and a spectrum that is not drawn (hidden, silent, during a scan) keeps its marks where they
// were.

#include "audio/AudioEngine.h"
#include "wave/LevelMeters.h"

#include <array>
#include <span>

namespace corvala::wave {

inline constexpr int kSpectrumBands = 15;
inline constexpr int kFftBins = 1024;
inline constexpr int kSpectrumHeight = 34; // rows of the spectrum's paint box

// FFT bins bounding the bands. Both ends belong to a band, so a boundary bin counts in both of
// its neighbours.
inline constexpr std::array<int, kSpectrumBands + 1> kSpectrumEdges{
    5, 8, 12, 17, 25, 35, 50, 75, 100, 125, 150, 175, 200, 225, 250, 300};

using BandValues = std::array<float, kSpectrumBands>;

// Band i = sqrt(sum of the bins from edge i to edge i + 1) x 50. Bins the FFT lacks count as 0.
BandValues spectrumBands(std::span<const float> fft);

enum class BandColour { Low, Mid, High };

// The colour of a bar row at height d (1 = the bottom row): low up to 10, high from 20.
BandColour rowColour(int height);
// The colour of a peak mark, from its value in half-rows before it is raised again.
BandColour peakColour(float peak);

struct SpectrumState {
    BandValues values{};                     // the last band values
    BandValues peaks{};                      // falling peak marks, in half-rows
    BandValues bars{};                       // falling bar heights, in rows
    std::array<int, kSpectrumBands> rows{};  // rows to light, 1 … (a silent band shows one)
    std::array<int, kSpectrumBands> peakY{}; // y of each peak mark, while showPeaks
    std::array<BandColour, kSpectrumBands> peakColours{};
    bool showPeaks = false;
    bool hidden = false;
};

inline constexpr float kPeakFall = 0.5f; // half-rows per draw
inline constexpr float kBarFall = 1.5f;  // rows per draw

// One draw: new band values from the FFT, then the bars and (with showPeaks) the peak marks.
void updateSpectrum(SpectrumState& spectrum, std::span<const float> fft);
// The same from band values already computed.
void updateBands(SpectrumState& spectrum, const BandValues& values);

// The FFT of the deck's sounding stream (kFftBins magnitudes); false when it could not be read.
bool soundingFft(audio::AudioEngine& engine, const DeckStreams& streams,
                 std::span<float, kFftBins> fft);

// Clicks cycle: bars, blank, bars with peaks, blank, bars. The marks keep their values while
// blank.
void toggleSpectrum(SpectrumState& spectrum);

// The spectrum also waits for any waveform scan to end, to leave the time to the scan.
bool spectrumDue(const MeterSwitches& switches, const TickConditions& tick,
                 const SpectrumState& spectrum);

} // namespace corvala::wave
