// The waveform scan on its own thread: the levels it stores, aborting on a new load, damaged and
// unreadable files.

#include "ScanReference.h"
#include "support/Fixtures.h"
#include "wave/WaveScanner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace {

namespace fx = corvala::testing;
using corvala::audio::AudioEngine;
using corvala::audio::EngineOptions;
using corvala::wave::ScanRequest;
using corvala::wave::ScanState;
using corvala::wave::WaveScan;
using corvala::wave::WaveScanner;
using corvala::wave::testing::readPcm;
using corvala::wave::testing::referenceScan;

// A guard against a scan that never ends: generous, since the machine may be busy. A scan that
// reaches it fails the test as hung; no test measures how fast a scan is.
constexpr auto kHangLimit = std::chrono::seconds(60);

bool waitUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + kHangLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool waitForEnd(const WaveScan& scan) {
    return waitUntil([&] { return !scan.scanRunning(); });
}

// Left and right differ in pitch and in loudness, and both swell and fade over the track, so
// neighbouring columns hold different levels and swapped sides or shifted columns show.
std::vector<float> twoSidedSong(int rate, int channels, std::int64_t frames) {
    std::vector<float> samples(std::size_t(frames * channels));
    for (std::int64_t f = 0; f < frames; ++f) {
        const double t = double(f) / rate;
        const double swell = 0.5 + 0.5 * std::sin(2 * M_PI * 0.7 * t);
        samples[std::size_t(f * channels)] = float(0.9 * swell * std::sin(2 * M_PI * 440 * t));
        if (channels == 2)
            samples[std::size_t(f * channels + 1)] =
                float(0.4 * (1 - swell) * std::sin(2 * M_PI * 1250 * t));
    }
    return samples;
}

std::string writeSong(const fx::TempDir& dir, const std::string& name, int rate, int channels,
                      std::int64_t frames) {
    const auto path = dir.file(name);
    const bool written = fx::writeAudio(path, fx::FixtureFormat::Wav16, rate, channels,
                                        twoSidedSong(rate, channels, frames));
    return written ? path : std::string();
}

class WaveScanTest : public ::testing::Test {
  protected:
    AudioEngine engine{EngineOptions{.manualClock = true}};
    fx::TempDir dir;
};

// --- The levels, against the straight scan ---------------------------------------------------

struct LevelsCase {
    const char* name;
    int rate;
    int channels;
    std::int64_t frames;
    int stripWidth;
    bool mono;
    bool normalise;
};

const LevelsCase kLevelsCases[] = {
    // 3 s on a 50-pixel strip: zoom 2, one column a reading and a half.
    {"StereoAtZoomTwo", 44100, 2, 3 * 44100 + 123, 50, false, true},
    // The finest zoom that keeps 3500 bytes a column on a narrow strip.
    {"StereoAtZoomEight", 44100, 2, 3 * 44100, 10, false, false},
    // Too short for any zoom: columns narrower than a reading, so entries skip columns.
    {"ShortTrackAtZoomOne", 44100, 2, 44100 / 2, 200, false, true},
    {"MonoDeckMixesBothSides", 44100, 2, 2 * 44100 + 7, 40, true, true},
    {"MonoFile", 44100, 1, 2 * 44100, 40, false, true},
    // Ends on a whole reading: the stream only says it has ended at the reading after.
    {"EndsOnAWholeReading", 44100, 2, 882 * 150, 30, false, true},
    {"At48kHz", 48000, 2, 2 * 48000 + 555, 30, false, true},
};

class ScanLevels : public WaveScanTest, public ::testing::WithParamInterface<LevelsCase> {};

TEST_P(ScanLevels, MatchTheStraightScan) {
    const LevelsCase& c = GetParam();
    const auto path = writeSong(dir, "song.wav", c.rate, c.channels, c.frames);
    ASSERT_FALSE(path.empty());
    const auto expected = referenceScan(readPcm(path), c.stripWidth, c.mono, c.normalise);

    WaveScan scan(engine, ScanRequest{path, c.stripWidth, c.mono, c.normalise});
    ASSERT_TRUE(waitForEnd(scan));

    EXPECT_EQ(scan.state(), ScanState::Finished);
    EXPECT_EQ(scan.layout().dataZoom, expected.layout.dataZoom);
    EXPECT_EQ(scan.layout().dataColumns, expected.layout.dataColumns);
    EXPECT_EQ(scan.layout().bytesPerColumn, expected.layout.bytesPerColumn);
    EXPECT_EQ(scan.entries(), expected.entries);
    EXPECT_EQ(std::vector(scan.levelsLeft().begin(), scan.levelsLeft().end()), expected.left);
    EXPECT_EQ(std::vector(scan.levelsRight().begin(), scan.levelsRight().end()), expected.right);
    EXPECT_EQ(scan.peakLevel(), expected.peakLevel);
    if (c.normalise) {
        EXPECT_GT(scan.peakLevel(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Wave, ScanLevels, ::testing::ValuesIn(kLevelsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A new load aborts the running scan ------------------------------------------------------

// Twenty minutes of 8 kHz mono: 60 000 readings, from a file small enough to write quickly.
constexpr int kLongRate = 8000;
constexpr std::int64_t kLongFrames = 20 * 60 * kLongRate;

TEST_F(WaveScanTest, ANewLoadStopsTheRunningScanAndKeepsItsLevelsApart) {
    const auto longPath = writeSong(dir, "long.wav", kLongRate, 1, kLongFrames);
    const auto shortPath = writeSong(dir, "short.wav", 44100, 2, 44100);
    ASSERT_FALSE(longPath.empty());
    ASSERT_FALSE(shortPath.empty());
    WaveScanner scanner(engine);

    const auto first = scanner.startWaveScan(ScanRequest{longPath, 999, false, true});
    ASSERT_TRUE(waitUntil([&] { return first->entries() > 0 || !first->scanRunning(); }));
    const auto second = scanner.startWaveScan(ScanRequest{shortPath, 999, false, true});

    // Stopped where it was, long before its end, and still: its thread is gone.
    EXPECT_EQ(first->state(), ScanState::Aborted);
    const int reached = first->entries();
    EXPECT_LT(reached, first->layout().dataColumns / 2);
    // What it did store is its own track's, entry for entry.
    const auto longExpected = referenceScan(readPcm(longPath), 999, false, true);
    for (int i = 0; i <= reached; ++i)
        ASSERT_EQ(first->levelsLeft()[std::size_t(i)], longExpected.left[std::size_t(i)]) << i;

    ASSERT_TRUE(waitForEnd(*second));
    EXPECT_EQ(first->entries(), reached);
    EXPECT_EQ(second->state(), ScanState::Finished);
    const auto shortExpected = referenceScan(readPcm(shortPath), 999, false, true);
    EXPECT_EQ(std::vector(second->levelsLeft().begin(), second->levelsLeft().end()),
              shortExpected.left);
    EXPECT_EQ(second->peakLevel(), shortExpected.peakLevel);
    EXPECT_EQ(scanner.current(), second);
}

TEST_F(WaveScanTest, DroppingARunningScanStopsIt) {
    const auto longPath = writeSong(dir, "long.wav", kLongRate, 1, kLongFrames);
    auto scan = std::make_unique<WaveScan>(engine, ScanRequest{longPath, 999, false, false});
    ASSERT_TRUE(waitUntil([&] { return scan->entries() > 0; }));
    scan.reset(); // must return (the thread joined), not hang or outlive the object
    SUCCEED();
}

} // namespace
