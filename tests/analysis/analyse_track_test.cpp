// The analysis of whole files, decoded as the decks decode them: tempo, grid, key and length on
// a small labelled table of synthesised rhythms (the full table is bench_analysis_accuracy's),
// on real-level music, and the files it cannot read.

#include "analysis/AnalyseTrack.h"
#include "analysis/KeyNames.h"
#include "support/Fixtures.h"
#include "support/Rhythms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

using namespace corvala;
using namespace corvala::testing;

namespace {

constexpr int kRate = 44100;

// Within 4% of the truth: for 128 BPM, that is 122.88 … 133.12.
bool acc1(double found, double truth) { return std::abs(found - truth) <= 0.04 * truth; }

// Also accepts half, double, a third or triple of the tempo, so 184 found for 92 passes through
// the factor 2.
bool acc2(double found, double truth) {
    for (double factor : {1.0, 0.5, 2.0, 1.0 / 3, 3.0})
        if (acc1(found, truth * factor)) return true;
    return false;
}

// How far `timeS` lies from the nearest beat of the grid.
double offGrid(const analysis::TrackAnalysis& track, double timeS) {
    // The distance from the first beat, taken modulo one period, compared with what is left of the
    // period. For 120 BPM (0.5 s), a first beat at 0.1 and a time of 1.38: 1.28 mod 0.5 is 0.28,
    // so the result is 0.22.
    const double periodS = 60 / track.bpm;
    const double phase = std::fmod(std::abs(timeS - track.firstBeatS), periodS);
    return std::min(phase, periodS - phase);
}

struct LabelledCase {
    RhythmCase rhythm;
    FixtureFormat format;
};

// The extension follows the format. An empty path means writing failed, which the test asserts
// against.
std::string writeCase(const TempDir& dir, const LabelledCase& c, double seconds) {
    const std::string path = dir.file(c.rhythm.name + (c.format == FixtureFormat::Mp3   ? ".mp3"
                                                       : c.format == FixtureFormat::Ogg ? ".ogg"
                                                                                        : ".wav"));
    return writeAudio(path, c.format, kRate, 2, rhythm(c.rhythm, kRate, seconds)) ? path : "";
}

} // namespace

TEST(AnalyseTrack, FindsTempoGridAndKeyAcrossTheRange) {
    const LabelledCase cases[] = {
        {{"sparse-60", 60, Groove::Sparse, 0.5, 3 + 12, 1}, FixtureFormat::Wav16},
        {{"backbeat-75-swing", 75, Groove::Backbeat, 0.62, 9, 2}, FixtureFormat::Ogg},
        {{"breaks-100", 100, Groove::Breaks, 0.5, 4 + 12, 3}, FixtureFormat::Mp3},
        {{"four-128", 128, Groove::FourToTheFloor, 0.5, 7, 4}, FixtureFormat::Mp3},
        {{"backbeat-140-swing", 140, Groove::Backbeat, 0.6, 2 + 12, 5}, FixtureFormat::Wav16},
        {{"four-174", 174, Groove::FourToTheFloor, 0.5, 10, 6}, FixtureFormat::Ogg},
        {{"sparse-200", 200, Groove::Sparse, 0.5, 0, 7}, FixtureFormat::Wav16},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rhythm.name);
        const std::string path = writeCase(dir, c, 24);
        ASSERT_FALSE(path.empty());
        std::string error;
        const auto track = analysis::analyseTrack(path, error);
        ASSERT_TRUE(track) << error;
        EXPECT_TRUE(acc1(track->bpm, c.rhythm.bpm)) << track->bpm;
        // The grid lies on the beats: the first and one in the last bars (a tempo off by a
        // little would drift away from them).
        EXPECT_LT(offGrid(*track, firstBeatS(c.rhythm)), 0.02);
        // Forty periods on, a small tempo error adds up: at 128 BPM that point lies 18.75 s after
        // the first beat.
        EXPECT_LT(offGrid(*track, firstBeatS(c.rhythm) + 40 * 60 / c.rhythm.bpm), 0.02);
        EXPECT_EQ(analysis::keyName(track->key), analysis::keyName(c.rhythm.key));
        // The length must match the 24 written seconds within 60 ms.
        EXPECT_NEAR(track->durationS, 24, 0.06);
    }
}

TEST(AnalyseTrack, AnAmbiguousPulseLandsOnARelatedTempo) {
    // Equal clicks on every eighth: 92 and 184 BPM both fit what is heard.
    TempDir dir;
    const LabelledCase c{{"eighths-92", 92, Groove::EqualEighths, 0.5, 5, 8}, FixtureFormat::Wav16};
    std::string error;
    const auto track = analysis::analyseTrack(writeCase(dir, c, 24), error);
    ASSERT_TRUE(track) << error;
    // acc2, not acc1: a related tempo such as 184 also counts here.
    EXPECT_TRUE(acc2(track->bpm, 92)) << track->bpm;
}

TEST(AnalyseTrack, RealLevelMusicAtItsTempo) {
    // A mastered-level mix (kick on every beat at 120 BPM, bass, chords, hats) as a 192 kbps MP3.
    TempDir dir;
    const std::string path = dir.file("music.mp3");
    // 75 seconds of music encoded at 192 kbps.
    ASSERT_TRUE(writeMp3AtBitrate(path, 192, kRate, 2, music(kRate, 75 * kRate)));
    std::string error;
    const auto track = analysis::analyseTrack(path, error);
    ASSERT_TRUE(track) << error;
    EXPECT_NEAR(track->bpm, 120, 0.5);
    EXPECT_NEAR(track->durationS, 75, 0.06);
    // Loudness must land between -16 and -6 LUFS.
    EXPECT_GT(track->lufs, -16);
    EXPECT_LT(track->lufs, -6);
}

TEST(AnalyseTrack, FilesThatCannotBeReadSayWhy) {
    TempDir dir;
    const std::string text = dir.file("notes.mp3");
    std::ofstream(text) << "not audio at all, only words\n";
    const std::string empty = dir.file("empty.wav");
    std::ofstream{empty};
    // Four inputs that must each fail with a message: a missing file, text under an audio name, an
    // empty file, and the directory itself.
    for (const std::string& path : {dir.file("missing.wav"), text, empty, dir.path().string()}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(analysis::analyseTrack(path, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(AnalyseTrack, SilenceHasNoBeatNoKeyAndTheQuietestLoudness) {
    TempDir dir;
    const std::string path = dir.file("silence.wav");
    // 10 seconds of interleaved stereo zeros, 10 × 44100 × 2 samples.
    ASSERT_TRUE(writeAudio(path, FixtureFormat::Wav16, kRate, 2, std::vector<float>(10 * kRate * 2)));
    std::string error;
    const auto track = analysis::analyseTrack(path, error);
    ASSERT_TRUE(track) << error;
    EXPECT_EQ(track->bpm, 0);
    EXPECT_EQ(track->key, analysis::kNoKey);
    // Silence gives the floor value of -70 rather than no loudness at all.
    EXPECT_EQ(track->lufs, -70);
    EXPECT_EQ(track->audibleEndS, 0);
    EXPECT_NEAR(track->durationS, 10, 1e-6);
}

TEST(AnalyseTrack, ToneAndNoiseHaveNoBeat) {
    TempDir dir;
    // The sine only fixes the buffer's size; every sample is then replaced by noise from a fixed
    // seed, so the run repeats exactly.
    auto noise = sine(kRate, 2, 30 * kRate, 440, 0.3);
    std::mt19937 random(2);
    std::uniform_real_distribution<float> hiss(-0.3f, 0.3f);
    for (auto& sample : noise) sample = hiss(random);
    const std::string files[] = {
        writeSine(dir, "tone.wav", FixtureFormat::Wav16, kRate, 2, 30 * kRate, 440, 0.5),
        writeAudio(dir.file("noise.wav"), FixtureFormat::Wav16, kRate, 2, noise) ? dir.file("noise.wav") : "",
    };
    for (const auto& path : files) {
        SCOPED_TRACE(path);
        std::string error;
        const auto track = analysis::analyseTrack(path, error);
        ASSERT_TRUE(track) << error;
        EXPECT_EQ(track->bpm, 0);
        EXPECT_NEAR(track->durationS, 30, 1e-6);
    }
}
