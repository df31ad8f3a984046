// The waveform scan on its own job: the levels it stores, aborting on a new load, damaged and
// unreadable files.

#include "ScanReference.h"
#include "context/Clock.h"
#include "support/Fixtures.h"
#include "wave/WaveScanner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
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

// A guard for the waits on a scan's progress (not its end, which the clock's jobs wait for):
// generous, since the machine may be busy. No test measures how fast a scan is.
constexpr auto kHangLimit = std::chrono::seconds(60);

bool waitUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + kHangLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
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
    corvala::context::VirtualClock clock;
    corvala::context::Jobs& jobs = clock.jobs();

    void waitForEnd(const WaveScan& scan) {
        jobs.wait(scan.job());
        ASSERT_FALSE(scan.scanRunning());
    }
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

    WaveScan scan(engine, jobs, ScanRequest{path, c.stripWidth, c.mono, c.normalise});
    waitForEnd(scan);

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
    WaveScanner scanner(engine, jobs);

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

    waitForEnd(*second);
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
    auto scan = std::make_unique<WaveScan>(engine, jobs, ScanRequest{longPath, 999, false, false});
    ASSERT_TRUE(waitUntil([&] { return scan->entries() > 0; }));
    scan.reset(); // must return (the thread joined), not hang or outlive the object
    SUCCEED();
}

// --- Damaged and unreadable files ------------------------------------------------------------

std::vector<unsigned char> bytesOf(const std::string& path) {
    const std::string text = fx::readFile(path);
    return {text.begin(), text.end()};
}

// Cuts the file short while its header still claims the whole length.
void cutInHalf(const std::string& path) {
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

// Overwrites a stretch in the middle with noise, as a bad sector or a broken download would.
void noiseInTheMiddle(const std::string& path) {
    auto bytes = bytesOf(path);
    std::mt19937 random(7);
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16 * 1024; ++i)
        bytes[i] = static_cast<unsigned char>(random() & 0xff);
    ASSERT_TRUE(fx::writeBytes(path, bytes));
}

// What the scan may end in: a damaged stretch that the decoder gets past leaves a whole scan.
enum class Outcome { Finished, Failed, EitherWithColumnsKept };

struct DamageCase {
    const char* name;
    fx::FixtureFormat format;
    const char* file;
    void (*damage)(const std::string&);
    Outcome outcome;
};

const DamageCase kDamageCases[] = {
    // The header's claim is checked against the file's size on opening: the rest is the track.
    {"WavCutShortOfItsHeader", fx::FixtureFormat::Wav16, "song.wav", cutInHalf, Outcome::Finished},
    {"FlacCutShort", fx::FixtureFormat::Flac, "song.flac", cutInHalf, Outcome::Failed},
    {"OggCutShort", fx::FixtureFormat::Ogg, "song.ogg", cutInHalf, Outcome::Finished},
    {"Mp3WithNoiseInTheMiddle", fx::FixtureFormat::Mp3, "song.mp3", noiseInTheMiddle,
     Outcome::EitherWithColumnsKept},
    {"FlacWithNoiseInTheMiddle", fx::FixtureFormat::Flac, "song.flac", noiseInTheMiddle,
     Outcome::EitherWithColumnsKept},
};

class DamagedFile : public WaveScanTest, public ::testing::WithParamInterface<DamageCase> {};

// A finished scan filled every column; a failed one kept the columns it reached and says that
// the rest of the track is missing.
void expectEnd(const WaveScan& scan, Outcome outcome) {
    const ScanState state = scan.state();
    const int columns = scan.layout().dataColumns;
    if (outcome == Outcome::Finished) {
        EXPECT_EQ(state, ScanState::Finished);
    }
    if (outcome == Outcome::Failed) {
        EXPECT_EQ(state, ScanState::Failed);
    }
    EXPECT_TRUE(state == ScanState::Finished || state == ScanState::Failed);
    // Only a whole scan says where the music ends: a tone to the end of what the file holds.
    if (state == ScanState::Finished) {
        EXPECT_GE(scan.entries(), columns - 1);
        EXPECT_NEAR(scan.musicEndFraction(), 1.0, 0.005);
    }
    if (state == ScanState::Failed) {
        EXPECT_LT(scan.entries(), columns - 1);
        EXPECT_EQ(scan.musicEndFraction(), 0.0);
    }
    ASSERT_GT(scan.entries(), 1);
    // Inside a damaged stretch the decoder drops what is not the stream's own format and puts
    // silence in its place: a few columns there may read nothing, none elsewhere.
    const int kept = std::min(scan.entries(), columns) - 1;
    const int silentAllowed = outcome == Outcome::EitherWithColumnsKept ? kept / 10 : 0;
    int silent = 0;
    for (int i = 1; i <= kept; ++i)
        silent += scan.levelsLeft()[std::size_t(i)] == 0;
    EXPECT_LE(silent, silentAllowed);
}

TEST_P(DamagedFile, EndsWithThePartScanned) {
    const DamageCase& c = GetParam();
    const auto path = fx::writeSine(dir, c.file, c.format, 44100, 2, 20 * 44100);
    ASSERT_FALSE(path.empty());
    c.damage(path);

    WaveScan scan(engine, jobs, ScanRequest{path, 100, false, true});
    waitForEnd(scan);
    expectEnd(scan, c.outcome);
}

// A file that goes away under the scan (a drive unplugged, a file replaced) ends it as failed.
TEST_F(WaveScanTest, AFileCutShortWhileScannedFails) {
    const auto path = writeSong(dir, "long.wav", kLongRate, 1, kLongFrames);
    WaveScan scan(engine, jobs, ScanRequest{path, 999, false, true});
    ASSERT_TRUE(waitUntil([&] { return scan.entries() > 1 || !scan.scanRunning(); }));
    std::filesystem::resize_file(path, 44 + 2 * kLongFrames / 4);
    waitForEnd(scan);
    expectEnd(scan, Outcome::Failed);
}

struct UnreadableCase {
    const char* name;
    const char* content; // null: nothing at that path; "/": a folder
};

const UnreadableCase kUnreadableCases[] = {
    {"Missing", nullptr},
    {"AFolder", "/"},
    {"Empty", ""},
    {"Text", "not audio, only words\r\n"},
};

class UnreadableFile : public WaveScanTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, FailsWithNothingScanned) {
    const UnreadableCase& c = GetParam();
    const auto path = dir.file("song.mp3");
    if (c.content && std::string(c.content) == "/")
        std::filesystem::create_directory(path);
    else if (c.content)
        fx::writeFile(path, c.content);

    WaveScan scan(engine, jobs, ScanRequest{path, 999, false, true});
    waitForEnd(scan);
    EXPECT_EQ(scan.state(), ScanState::Failed);
    EXPECT_EQ(scan.entries(), 0);
    EXPECT_EQ(scan.layout().dataColumns, 0);
    EXPECT_EQ(scan.layout().bytesPerColumn, 0); // nothing is painted
    EXPECT_TRUE(scan.levelsLeft().empty());
    EXPECT_EQ(scan.peakLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(Wave, UnreadableFile, ::testing::ValuesIn(kUnreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Wave, DamagedFile, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
