// The waveform scan of each deck in the running program: a second after a load, followed until
// it ends, stopped by the next load, the trim taken from its peak, and damaged files.

#include "WaveTestSupport.h"
#include "mixer/Trim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

using namespace corvala;
namespace fixtures = corvala::testing;
using corvala::wave::ScanState;

namespace {

class DeckWave : public ::testing::Test, protected fixtures::WaveHarness {};

// The scan is armed by the load and created only when the delay has run out, so one millisecond
// short of kScanDelayMs there is still no scan object, only the armed flag.
TEST_F(DeckWave, AScanStartsASecondAfterTheLoadAndFillsTheStripAsItRuns) {
    // Long enough for a reading or more in every column, so no column is skipped.
    const auto path = fixtures::writeLoudThenSilent(dir, "half.wav", 12.0, 12.0);
    load(1, path);
    // Taken before the scan runs, so a higher revision afterwards shows that the scan's readings
    // redrew the strip.
    const unsigned loaded = wave(1).revision;
    // Stopping one millisecond before the delay ends checks the boundary from both sides: absent
    // here, present after the next millisecond.
    clock.advance(program::kScanDelayMs - 1);
    EXPECT_FALSE(wave(1).scan);
    EXPECT_TRUE(wave(1).scanArmed);
    clock.advance(1);
    // Asserted rather than expected because the following lines dereference the scan.
    ASSERT_TRUE(wave(1).scan);
    EXPECT_FALSE(wave(1).scanArmed);
    // The request carries the loaded path and the program's strip width, which fixes how many
    // columns the scan fills.
    EXPECT_EQ(wave(1).scan->request().filePath, path);
    EXPECT_EQ(wave(1).scan->request().stripWidth, program::kStripWidth);
    // Only the deck that was loaded gets a scan; deck 2 stays untouched.
    EXPECT_FALSE(wave(2).scan);

    finishScan(1);
    const wave::WaveScan& scan = *wave(1).scan;
    // Once finished, the scan is no longer reported as running and the timer that follows it is
    // stopped.
    EXPECT_EQ(scan.state(), ScanState::Finished);
    EXPECT_GT(wave(1).revision, loaded);
    EXPECT_FALSE(program::scanRunning(context));
    EXPECT_FALSE(context.scanFollowing.follow->isActive());
    // The loud half stands high, the silent half is flat; the columns at the seam may mix.
    const int columns = scan.layout().dataColumns;
    // With 12 s loud and 12 s silent the seam sits at half the data columns; for 1000 columns the
    // loud check covers columns 1 to 497 and the silent check starts at 502, leaving the mixed
    // columns around 500 unchecked.
    const int seam = columns / 2;
    for (int i = 1; i < seam - 2; ++i)
        ASSERT_GT(scan.levelsLeft()[std::size_t(i)], 0.7 * 0.8 * 32768) << "column " << i;
    // Bounded by entries() as well as by the column count, so columns the scan never reached are
    // not read.
    for (int i = seam + 2; i < std::min(scan.entries(), columns); ++i)
        ASSERT_EQ(scan.levelsRight()[std::size_t(i)], 0) << "column " << i;
    // A clean scan raises no message for the user.
    EXPECT_TRUE(messages.empty());
}

// A second load during the wait re-arms the delay instead of letting the first wait run out on the
// new track.
TEST_F(DeckWave, ALoadBeforeTheWaitEndsWaitsAgainAndScansOnlyTheLastTrack) {
    const auto first = fixtures::writeLoudThenSilent(dir, "first.wav", 1.0, 0.0);
    const auto second = fixtures::writeLoudThenSilent(dir, "second.wav", 0.5, 0.5);
    load(1, first);
    // 600 ms into the first wait, which is still running when the second load arrives.
    clock.advance(600);
    load(1, second);
    // Counted from the second load: had the first wait carried on, the scan would already exist
    // here.
    clock.advance(program::kScanDelayMs - 1);
    EXPECT_FALSE(wave(1).scan);
    clock.advance(1);
    ASSERT_TRUE(wave(1).scan);
    EXPECT_EQ(wave(1).scan->request().filePath, second);
}

// The long track keeps its scan running when the second load arrives, so the load has to stop a
// live scan.
TEST_F(DeckWave, ALoadDuringAScanStopsItAtOnceAndTheNextScanCoversTheNewTrack) {
    const auto longPath = fixtures::writeLongTrack(dir, "long.wav");
    const auto shortPath = fixtures::writeLoudThenSilent(dir, "short.wav", 1.0, 1.0);
    loadAndStartScan(1, longPath);
    // The shared pointer keeps the old scan alive after the deck drops it, so its final state can
    // still be read.
    const auto old = wave(1).scan;
    ASSERT_TRUE(old);
    // Non-default zoom, scroll and cursor values, so the load's reset to zoom 1, scroll 0 and
    // cursor -1 is visible.
    wave(1).view.viewZoom = 4;
    wave(1).view.scrollPos = 1500;
    wave(1).view.cursorX = 300;
    const unsigned before = wave(1).revision;

    load(1, shortPath);
    // Aborted right after the load returns, not on a later tick.
    EXPECT_EQ(old->state(), ScanState::Aborted);
    EXPECT_FALSE(wave(1).scan);
    EXPECT_EQ(wave(1).view.viewZoom, 1);
    EXPECT_EQ(wave(1).view.scrollPos, 0);
    EXPECT_EQ(wave(1).view.cursorX, -1);
    EXPECT_GT(wave(1).revision, before);

    clock.advance(program::kScanDelayMs);
    ASSERT_TRUE(wave(1).scan);
    finishScan(1);
    EXPECT_EQ(wave(1).scan->state(), ScanState::Finished);
    EXPECT_EQ(wave(1).scan->request().filePath, shortPath);
    // Column 1 falls inside the loud first second of the new track, so a high reading there shows
    // the new scan read the new file.
    EXPECT_GT(wave(1).scan->levelsLeft()[1], 0.7 * 0.8 * 32768);
    // Still Aborted after the new scan has finished, so the old scan never wrote into the new
    // strip.
    EXPECT_EQ(old->state(), ScanState::Aborted); // the old scan never wrote on
}

// Each case sets the deck strip's normalise switch and the amplitude of the track's loud first
// second.
struct TrimCase {
    const char* name;
    bool normalise;
    double amplitude;
};

const TrimCase kTrimCases[] = {
    {"LoudTrackIsTrimmedDown", true, 0.8},
    {"QuietTrackKeepsFullVolume", true, 0.2},
    {"WithoutNormaliseTheTrimStaysAtTheTop", false, 0.8},
};

class ScanTrim : public DeckWave, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(ScanTrim, FollowsThePeakOfTheScan) {
    const TrimCase& c = GetParam();
    mixer::DeckMixer& strip = context.mixer.deck(1);
    strip.normaliseOn = c.normalise;
    // A stale offset, which the load must clear to 0 before any scan has measured the new track.
    strip.trim.offset = 7; // left from the previous track
    load(1, fixtures::writeLoudThenSilent(dir, "song.wav", 1.0, 1.0, c.amplitude));
    EXPECT_EQ(strip.trim.offset, 0);
    // The load also puts the deck's volume ceiling back at full, until the scan's peak lowers it.
    EXPECT_EQ(deck(1).volumeMax, 1.0f);
    clock.advance(program::kScanDelayMs);
    finishScan(1);

    const int peak = wave(1).scan->peakLevel();
    EXPECT_EQ(strip.peakLevel, peak);
    // The trim is derived from the measured peak and the strip's own trim travel, not from a fixed
    // table.
    EXPECT_EQ(strip.trim.offset, mixer::trimTopForPeak(peak, strip.trim.travel()));
    if (c.normalise) {
        // For 0.8 the peak must lie within 2% of full scale of 26214, that is between about 25559
        // and 26870.
        EXPECT_NEAR(peak, c.amplitude * 32768, 0.02 * 32768);
    } else {
        // Without normalising, the peak is reported as 0, so the trim stays at the top.
        EXPECT_EQ(peak, 0);
    }
    // The ceiling drops below 1 exactly when normalising is on and the peak passes 10000, which
    // only the loud normalised case meets.
    const bool trimmed = c.normalise && peak > 10000;
    EXPECT_EQ(deck(1).volumeMax < 1.0f, trimmed);
}

INSTANTIATE_TEST_SUITE_P(Program, ScanTrim, ::testing::ValuesIn(kTrimCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged file ends its scan early, or the decoder gets past the damage: either way the
// strip keeps what was scanned, the following stops and nothing is said (a message on every
// look at the scan would never end).
void cutInHalf(const std::string& path) {
    // Halves the file size, cutting off the second half of the audio data.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

// Overwrites `kilobytes` from `at` (a share of the file) with noise, as a bad sector would.
void noise(const std::string& path, double at, std::size_t kilobytes) {
    std::string bytes = fixtures::readFile(path);
    // A fixed seed writes the same noise bytes on every run, so the damaged file and the outcome
    // can be repeated.
    std::mt19937 random(7);
    // The start is a share of the file size: for a 100000-byte file, at 0.5 with 16 KB, bytes
    // 50000 to 66383 are overwritten.
    const auto first = std::size_t(double(bytes.size()) * at);
    // The end is clamped to the file size, so noise placed near the end never writes past it.
    for (std::size_t i = first; i < std::min(bytes.size(), first + kilobytes * 1024); ++i)
        bytes[i] = static_cast<char>(random() & 0xff);
    fixtures::writeFile(path, bytes);
}

void noiseInTheMiddle(const std::string& path) {
    noise(path, 0.5, 16);
}

// So much noise that the MP3 decoder gives up there: the scan ends a third of the way in.
void heavyNoiseAtAThird(const std::string& path) {
    noise(path, 1.0 / 3, 64);
}

// mustFail demands a Failed scan with fewer entries than dataColumns - 1; the other cases may
// either fail or finish and only have to meet the common checks.
struct DamageCase {
    const char* name;
    fixtures::FixtureFormat format;
    const char* file;
    void (*damage)(const std::string&);
    bool mustFail;
};

const DamageCase kDamageCases[] = {
    {"FlacCutShort", fixtures::FixtureFormat::Flac, "song.flac", cutInHalf, true},
    {"Mp3WithNoiseInTheMiddle", fixtures::FixtureFormat::Mp3, "song.mp3", noiseInTheMiddle, false},
    {"Mp3HeavilyDamaged", fixtures::FixtureFormat::Mp3, "song.mp3", heavyNoiseAtAThird, true},
    {"FlacWithNoiseInTheMiddle", fixtures::FixtureFormat::Flac, "song.flac", noiseInTheMiddle,
     false},
};

class DamagedFile : public DeckWave, public ::testing::WithParamInterface<DamageCase> {};

// The file is loaded while still intact and damaged afterwards, so only the scan meets the damage.
TEST_P(DamagedFile, KeepsThePartScannedAndEndsQuietly) {
    const DamageCase& c = GetParam();
    // A 20-second stereo 440 Hz sine at 0.8 of full scale, loud enough that whatever part gets
    // scanned lowers the volume ceiling.
    const auto path = writeSine(dir, c.file, c.format, 44100, 2, 20 * 44100, 440.0, 0.8);
    ASSERT_FALSE(path.empty());
    load(1, path);
    c.damage(path);
    clock.advance(program::kScanDelayMs);
    finishScan(1);

    const wave::WaveScan& scan = *wave(1).scan;
    if (c.mustFail) {
        EXPECT_EQ(scan.state(), ScanState::Failed);
        EXPECT_LT(scan.entries(), scan.layout().dataColumns - 1);
    }
    // Whichever way the scan ends, the strip must hold more than one entry and the view may not be
    // zoomed beyond what the scan provides.
    EXPECT_GT(scan.entries(), 1);
    EXPECT_LE(wave(1).view.viewZoom, scan.layout().dataZoom);
    EXPECT_GT(context.mixer.deck(1).peakLevel, 0); // the part scanned still normalises
    EXPECT_LT(deck(1).volumeMax, 1.0f);
    EXPECT_FALSE(program::scanRunning(context));
    EXPECT_FALSE(context.scanFollowing.follow->isActive());
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Program, DamagedFile, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The file is removed between the load and the scan, so the scan fails with no entries at all.
TEST_F(DeckWave, AFileGoneBeforeItsScanLeavesAnEmptyStrip) {
    const auto path = fixtures::writeLoudThenSilent(dir, "gone.wav", 1.0, 0.0);
    context.mixer.deck(1).trim.offset = 7;
    load(1, path);
    std::filesystem::remove(path);
    clock.advance(program::kScanDelayMs);
    finishScan(1);
    EXPECT_EQ(wave(1).scan->state(), ScanState::Failed);
    EXPECT_EQ(wave(1).scan->entries(), 0);
    EXPECT_EQ(wave(1).view.viewZoom, 1);
    // The trim that the load reset stays at 0, since a failed scan with no readings does not set
    // it again.
    EXPECT_EQ(context.mixer.deck(1).trim.offset, 0);
    EXPECT_TRUE(messages.empty());
}

// With waveforms off, the load neither creates nor arms a scan, so no timer follows one.
TEST_F(DeckWave, WithWaveformsOffNoScanRuns) {
    context.waveSwitches.showWave = false;
    loadAndStartScan(1, fixtures::writeLoudThenSilent(dir, "song.wav", 1.0, 0.0));
    EXPECT_FALSE(wave(1).scan);
    EXPECT_FALSE(wave(1).scanArmed);
    EXPECT_FALSE(context.scanFollowing.follow->isActive());
}

TEST_F(DeckWave, ShuttingDownStopsARunningScan) {
    // A separate Program built on the harness's engine and clock, so it can be destroyed while its
    // scan runs.
    auto program = std::make_unique<program::Program>(engine, clock);
    program->waveSwitches.showWave = true;
    deck::loadDeckEntry(
        *program, program->deck(2),
        fixtures::cueEntry(fixtures::writeLongTrack(dir, "long.wav"), "Long", "00:10.000"));
    clock.advance(program::kScanDelayMs);
    // waves is zero-based, so index 1 is deck 2; the shared pointer keeps the scan readable after
    // the program is gone.
    const auto scan = program->waves[1].scan;
    ASSERT_TRUE(scan && scan->scanRunning());
    // Destroying the program must abort the scan it started before returning.
    program.reset();
    EXPECT_EQ(scan->state(), ScanState::Aborted);
}

} // namespace
