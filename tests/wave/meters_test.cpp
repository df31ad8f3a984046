// The level meters and spectra as a view paints them: segments from level words, band values
// from FFTs, falling bars and peak marks over successive draws, the clicks and the switch, and
// a sine played through the engine lighting its own band.

#include "support/Fixtures.h"
#include "wave/LevelMeters.h"
#include "wave/Spectrum15.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace corvala::wave;
namespace fx = corvala::testing;

// --- Level meter -------------------------------------------------------------------------------

struct SegmentCase {
    std::uint16_t level;
    int segments;
};

// Halves go to the even neighbour: 8192 reads 2.5, 24576 reads 7.5.
constexpr SegmentCase kSegmentCases[] = {
    {0, 0},     {1638, 0},   {1639, 1},   {8192, 2},   {16384, 5},
    {24576, 8}, {32767, 10}, {32768, 10}, {65535, 10}, // above full scale stays on the top segment
};

TEST(LevelMeter, SegmentsRoundHalvesToEvenWithinTen) {
    for (const auto& c : kSegmentCases)
        EXPECT_EQ(meterSegments(c.level), c.segments) << c.level;
}

struct MeterTick {
    std::uint32_t word;
    int left;
    int right;
};

// One deck over successive ticks: the meter has no hold, it follows each reading at once.
constexpr MeterTick kMeterTicks[] = {
    {0x00000000, 0, 0},  // silence
    {0x80004000, 5, 10}, // left in the low half, right in the high half
    {0x00008000, 10, 0}, // the right side drops to nothing at once
    {0x20000CCD, 1, 2},  // both drop at once, no fall-back
    {0xFFFFFFFF, 0, 0},  // the engine's failure word is silence, not a full meter
    {0x0000FFFF, 10, 0}, // out of range clamps to the top
};

TEST(LevelMeter, FollowsEachReadingAtOnce) {
    MeterState meter;
    int tick = 0;
    for (const auto& t : kMeterTicks) {
        updateMeters(meter, t.word);
        EXPECT_EQ(meter.left, t.left) << "tick " << tick;
        EXPECT_EQ(meter.right, t.right) << "tick " << tick;
        ++tick;
    }
}

struct NeedleCase {
    int segments;
    int deck;
    bool right;
    int x;
};

constexpr NeedleCase kNeedleCases[] = {
    {0, 1, false, 1},  {5, 1, false, 21}, {10, 1, false, 41}, {0, 1, true, 44},
    {10, 1, true, 84}, {0, 2, false, 2},  {10, 2, true, 85},
};

TEST(LevelMeter, NeedleEndsFourPixelsPerSegment) {
    for (const auto& c : kNeedleCases)
        EXPECT_EQ(needleEndX(c.segments, c.deck, c.right), c.x)
            << c.segments << " deck " << c.deck << (c.right ? " right" : " left");
}

// --- Band values ------------------------------------------------------------------------------

struct LitBinCase {
    int bin;
    std::vector<int> bands; // the bands it lands in
};

const LitBinCase kLitBinCases[] = {
    {0, {}},      {4, {}},     {5, {0}},        {7, {0}},    {8, {0, 1}}, {9, {1}},   {62, {6}},
    {75, {6, 7}}, {249, {13}}, {250, {13, 14}}, {300, {14}}, {301, {}},   {1023, {}},
};

TEST(SpectrumBands, ALitBinLandsInItsBandAndBoundaryBinsInBoth) {
    for (const auto& c : kLitBinCases) {
        std::vector<float> fft(kFftBins, 0.0f);
        fft[static_cast<std::size_t>(c.bin)] = 4.0f; // sqrt(4) x 50
        const BandValues values = spectrumBands(fft);
        for (int band = 0; band < kSpectrumBands; ++band) {
            const bool lit = std::find(c.bands.begin(), c.bands.end(), band) != c.bands.end();
            EXPECT_FLOAT_EQ(values[band], lit ? 100.0f : 0.0f)
                << "bin " << c.bin << " band " << band;
        }
    }
}

TEST(SpectrumBands, SumTheBinsBeforeTheRoot) {
    std::vector<float> fft(kFftBins, 0.0f);
    for (int j = 5; j <= 8; ++j)
        fft[j] = 1.0f;
    EXPECT_FLOAT_EQ(spectrumBands(fft)[0], 100.0f); // sqrt(1 + 1 + 1 + 1) x 50, not 4 x 50
    EXPECT_FLOAT_EQ(spectrumBands(fft)[1], 50.0f);  // bin 8 alone
}

TEST(SpectrumBands, AShortFftCountsMissingBinsAsSilence) {
    std::vector<float> fft(20, 1.0f);
    const BandValues values = spectrumBands(fft);
    EXPECT_FLOAT_EQ(values[2], std::sqrt(6.0f) * 50); // bins 12 … 17, all present
    EXPECT_FLOAT_EQ(values[3], std::sqrt(3.0f) * 50); // bins 17 … 19
    EXPECT_FLOAT_EQ(values[4], 0.0f);
}

// --- Bars and peaks over draws ----------------------------------------------------------------

struct BarTick {
    float value;
    int rows;
    float bar;
};

// Band 0 over successive draws. Halves round to even: 8.5 gives 8 rows of bar, 5.5 gives 6.
constexpr BarTick kBarTicks[] = {
    {0, 1, 0},       // silence still shows one row
    {20, 11, 10},    // rises at once: 20 half-rows are 10 rows above the bottom one
    {0, 9, 8.5f},    // falls 1.5 rows per draw
    {0, 8, 7},       //
    {0, 7, 5.5f},    //
    {30, 16, 15},    // a louder value jumps up at once
    {30, 16, 15},    // a steady value holds the bar
    {29, 15, 14},    // 29 rounds to 29, 14 rows: above the falling 13.5
    {45, 23, 22},    // 45 div 2 = 22
    {44.5f, 23, 22}, // 44.5 rounds to 44: still 22, held
    {45.5f, 24, 23}, // 45.5 rounds to 46
    {100, 51, 50},   // no ceiling here: the view clips rows above its height
    {0, 49, 48.5f},  //
};

TEST(SpectrumBars, RiseAtOnceAndFallBackPerDraw) {
    SpectrumState spectrum;
    int tick = 0;
    for (const auto& t : kBarTicks) {
        updateBands(spectrum, BandValues{t.value});
        EXPECT_EQ(spectrum.rows[0], t.rows) << "tick " << tick;
        EXPECT_FLOAT_EQ(spectrum.bars[0], t.bar) << "tick " << tick;
        EXPECT_EQ(spectrum.rows[1], 1) << "tick " << tick; // the silent band beside it
        ++tick;
    }
}

TEST(SpectrumBars, FallToOneRowAndStayThere) {
    SpectrumState spectrum;
    updateBands(spectrum, BandValues{8});   // 4 rows above the bottom one
    const int expected[] = {3, 2, 1, 1, 1}; // bars 2.5 → 2, 1.0 → 1, -0.5 → 0, 0, 0
    for (int rows : expected) {
        updateBands(spectrum, BandValues{});
        EXPECT_EQ(spectrum.rows[0], rows);
        EXPECT_GE(spectrum.bars[0], -kBarFall);
    }
    EXPECT_FLOAT_EQ(spectrum.bars[0], 0.0f);
}

struct PeakTick {
    float value;
    float peak;
    int y;
    BandColour colour; // from the fallen peak, before the value raises it
};

constexpr PeakTick kPeakTicks[] = {
    {0, 0, 29, BandColour::Low},         // a silent band's mark rests at y = 29
    {20, 20, 19, BandColour::Low},       // rises at once
    {0, 19.5f, 19, BandColour::Low},     // falls half a half-row per draw
    {0, 19, 19, BandColour::Low},        // 9.5 rounds to 10
    {0, 18.5f, 20, BandColour::Low},     //
    {18.5f, 18.5f, 20, BandColour::Low}, // a value above the fallen mark lifts it back
    {45, 45, 7, BandColour::Low},        // 22.5 rounds to 22
    {0, 44.5f, 7, BandColour::High},     // 44.5 is at or above 40
    {41, 44, 7, BandColour::High},       //
    {0, 43.5f, 7, BandColour::High},     //
};

TEST(SpectrumPeaks, RiseAtOnceAndFallHalfAStepPerDraw) {
    SpectrumState spectrum;
    spectrum.showPeaks = true;
    int tick = 0;
    for (const auto& t : kPeakTicks) {
        updateBands(spectrum, BandValues{t.value});
        EXPECT_FLOAT_EQ(spectrum.peaks[0], t.peak) << "tick " << tick;
        EXPECT_EQ(spectrum.peakY[0], t.y) << "tick " << tick;
        EXPECT_EQ(spectrum.peakColours[0], t.colour) << "tick " << tick;
        EXPECT_EQ(spectrum.peakY[1], 29) << "tick " << tick;
        ++tick;
    }
}

TEST(SpectrumPeaks, StayPutWhileNotShown) {
    SpectrumState spectrum;
    spectrum.showPeaks = true;
    updateBands(spectrum, BandValues{30});
    spectrum.showPeaks = false;
    updateBands(spectrum, BandValues{});
    updateBands(spectrum, BandValues{40});
    EXPECT_FLOAT_EQ(spectrum.peaks[0], 30.0f);
    spectrum.showPeaks = true;
    updateBands(spectrum, BandValues{});
    EXPECT_FLOAT_EQ(spectrum.peaks[0], 29.5f);
}

struct ColourCase {
    float peak;
    BandColour colour;
};

constexpr ColourCase kPeakColourCases[] = {
    {-0.5f, BandColour::Low}, {20, BandColour::Low},  {20.5f, BandColour::Mid},
    {39.5f, BandColour::Mid}, {40, BandColour::High}, {100, BandColour::High},
};

TEST(SpectrumColours, PeakMarksChangeAtTwiceTheRowLimits) {
    for (const auto& c : kPeakColourCases)
        EXPECT_EQ(peakColour(c.peak), c.colour) << c.peak;
}

TEST(SpectrumColours, ABarOfTwentyThreeRowsHasTenLowNineMidAndFourHigh) {
    int counts[3] = {};
    for (int d = 1; d <= 23; ++d)
        ++counts[static_cast<int>(rowColour(d))];
    EXPECT_EQ(counts[0], 10);
    EXPECT_EQ(counts[1], 9);
    EXPECT_EQ(counts[2], 4);
    EXPECT_EQ(rowColour(10), BandColour::Low);
    EXPECT_EQ(rowColour(11), BandColour::Mid);
    EXPECT_EQ(rowColour(19), BandColour::Mid);
    EXPECT_EQ(rowColour(20), BandColour::High);
}

// --- Clicks, the switch and what a tick draws ------------------------------------------------

TEST(SpectrumClicks, CycleThroughBlankAndPeaksBackToBars) {
    struct Shown {
        bool hidden;
        bool peaks;
    };
    const Shown afterClicks[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    SpectrumState spectrum;
    spectrum.peaks[3] = 12;
    for (const auto& expected : afterClicks) {
        toggleSpectrum(spectrum);
        EXPECT_EQ(spectrum.hidden, expected.hidden);
        EXPECT_EQ(spectrum.showPeaks, expected.peaks);
    }
    EXPECT_FLOAT_EQ(spectrum.peaks[3], 12.0f);
}

TEST(MeterClicks, BlankAndRestore) {
    MeterState meter;
    toggleLevelMeter(meter);
    EXPECT_TRUE(meter.hidden);
    toggleLevelMeter(meter);
    EXPECT_FALSE(meter.hidden);
}

TEST(MeterSwitch, FlipsExceptDuringACrossfade) {
    MeterSwitches switches;
    EXPECT_TRUE(switches.metersShown);
    EXPECT_TRUE(switches.gradient);
    EXPECT_FALSE(toggleMeters(switches, true));
    EXPECT_TRUE(switches.metersShown);
    EXPECT_TRUE(toggleMeters(switches, false));
    EXPECT_FALSE(switches.metersShown);
    EXPECT_TRUE(toggleMeters(switches, false));
    EXPECT_TRUE(switches.metersShown);
}

struct DueCase {
    const char* name;
    bool shown;
    TickConditions tick;
    bool meterHidden;
    bool spectrumHidden;
    bool meterDue;
    bool spectrumDue;
};

const DueCase kDueCases[] = {
    {"sounding", true, {false, false, true}, false, false, true, true},
    {"switched off", false, {false, false, true}, false, false, false, false},
    {"crossfade", true, {true, false, true}, false, false, false, false},
    {"scan running", true, {false, true, true}, false, false, true, false},
    {"silent deck", true, {false, false, false}, false, false, false, false},
    {"meter blanked", true, {false, false, true}, true, false, false, true},
    {"spectrum blanked", true, {false, false, true}, false, true, true, false},
};

TEST(DeckTick, DrawsOnlyWhatIsShownAndSounding) {
    for (const auto& c : kDueCases) {
        MeterSwitches switches;
        switches.metersShown = c.shown;
        MeterState meter;
        meter.hidden = c.meterHidden;
        SpectrumState spectrum;
        spectrum.hidden = c.spectrumHidden;
        EXPECT_EQ(meterDue(switches, c.tick, meter), c.meterDue) << c.name;
        EXPECT_EQ(spectrumDue(switches, c.tick, spectrum), c.spectrumDue) << c.name;
    }
}

// --- Through the engine -------------------------------------------------------------------------

constexpr int kRate = 44100;

class EngineMeters : public ::testing::Test {
  protected:
    EngineMeters() { EXPECT_TRUE(engine.init(corvala::audio::kDefaultDevice)); }

    // A sine centred on an FFT bin, at amplitude 0.5 (a level of 16384: five segments).
    corvala::audio::Handle playSine(int bin) {
        const auto path =
            fx::writeSine(dir, "bin" + std::to_string(bin) + ".wav", fx::FixtureFormat::WavFloat,
                          kRate, 2, 2 * kRate, bin * double(kRate) / 2048, 0.5);
        const auto channel = engine.streamCreateFile(path, corvala::audio::kSampleFloat);
        EXPECT_NE(channel, 0u);
        EXPECT_TRUE(engine.play(channel));
        return channel;
    }

    static int loudestBand(const SpectrumState& spectrum) {
        return int(std::max_element(spectrum.values.begin(), spectrum.values.end()) -
                   spectrum.values.begin());
    }

    fx::TempDir dir;
    corvala::audio::AudioEngine engine{{.manualClock = true}};
};

TEST_F(EngineMeters, APlayingSineLightsItsBandAndFiveSegments) {
    struct Case {
        int bin;
        int band;
    };
    for (const Case c : {Case{10, 1}, Case{62, 6}, Case{140, 9}}) {
        SCOPED_TRACE(c.bin);
        const DeckStreams streams{.channel = playSine(c.bin)};
        ASSERT_TRUE(engine.renderManual(4096));
        ASSERT_TRUE(deckSounds(engine, streams));

        std::array<float, kFftBins> fft{};
        ASSERT_TRUE(soundingFft(engine, streams, fft));
        SpectrumState spectrum;
        updateSpectrum(spectrum, fft);
        EXPECT_EQ(loudestBand(spectrum), c.band);
        EXPECT_NEAR(spectrum.values[c.band], 50.0f, 10.0f); // the bin and its two neighbours
        for (int band = 0; band < kSpectrumBands; ++band) {
            if (band == c.band) continue;
            EXPECT_LT(spectrum.values[band], 5.0f) << band;
        }

        MeterState meter;
        updateMeters(meter, soundingLevel(engine, streams));
        EXPECT_EQ(meter.left, 5);
        EXPECT_EQ(meter.right, 5);
        engine.streamFree(streams.channel);
    }
}

TEST_F(EngineMeters, TheReversedStreamSoundsWhileReversePlaying) {
    DeckStreams streams{.channel = playSine(10), .reverseChannel = playSine(140)};
    ASSERT_TRUE(engine.renderManual(4096));
    std::array<float, kFftBins> fft{};
    SpectrumState spectrum;
    streams.reversePlaying = true;
    ASSERT_TRUE(soundingFft(engine, streams, fft));
    updateSpectrum(spectrum, fft);
    EXPECT_EQ(loudestBand(spectrum), 9);
    streams.reversePlaying = false;
    ASSERT_TRUE(soundingFft(engine, streams, fft));
    updateSpectrum(spectrum, fft);
    EXPECT_EQ(loudestBand(spectrum), 1);
}

TEST_F(EngineMeters, AStoppedDeckReadsSilence) {
    DeckStreams streams{.channel = playSine(62)};
    ASSERT_TRUE(engine.renderManual(4096));
    ASSERT_TRUE(engine.stopChannel(streams.channel));
    EXPECT_FALSE(deckSounds(engine, streams));
    MeterState meter{.left = 7, .right = 7};
    updateMeters(meter, soundingLevel(engine, streams));
    EXPECT_EQ(meter.left, 0);
    EXPECT_EQ(meter.right, 0);
}

} // namespace
