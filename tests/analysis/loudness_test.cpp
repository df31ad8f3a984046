// Loudness and the end of the music. The meter reads every other frame and, on long tracks, one
// span in four: its result is compared with libebur128 fed every frame, on the shipped jingles,
// on music with loud and quiet parts, and with the EBU's own reference tone.

#include "analysis/AnalyseTrack.h"
#include "analysis/Loudness.h"
#include "audio/Source.h"
#include "support/Fixtures.h"
#include "support/Rhythms.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace corvala;
using namespace corvala::testing;

namespace {

constexpr int kRate = 44100;

// libebur128 fed every frame of the decoded file.
double fullLoudness(const std::string& path) {
    audio::EngineError error{};
    auto source = audio::openFileSource(path, error);
    if (!source) return NAN;
    ebur128_state* state =
        ebur128_init(unsigned(source->channels()), unsigned(source->sampleRate()), EBUR128_MODE_I);
    std::vector<float> block(4096 * std::size_t(source->channels()));
    for (std::int64_t read; (read = source->read(block.data(), 4096)) > 0;)
        ebur128_add_frames_float(state, block.data(), std::size_t(read));
    double lufs = NAN;
    ebur128_loudness_global(state, &lufs);
    ebur128_destroy(&state);
    return lufs;
}

double analysedLoudness(const std::string& path) {
    std::string error;
    const auto track = analysis::analyseTrack(path, error);
    return track ? track->lufs : NAN;
}

} // namespace

TEST(Loudness, TheEbuReferenceToneReadsItsLevel) {
    // EBU Tech 3341, case 1: a 1 kHz sine at -23 dBFS on both channels reads -23.0 LUFS.
    TempDir dir;
    const std::string path = writeSine(dir, "reference.wav", FixtureFormat::WavFloat, 48000, 2,
                                       20 * 48000, 1000, std::pow(10.0, -23.0 / 20));
    EXPECT_NEAR(analysedLoudness(path), -23.0, 0.1);
}

TEST(Loudness, TheJinglesReadAsEveryFrameWouldRead) {
    const std::filesystem::path folder = CORVALA_JINGLE_FOLDER;
    for (int n = 1; n <= 7; ++n) {
        const std::string path = (folder / ("jingle" + std::to_string(n) + ".mp3")).string();
        SCOPED_TRACE(path);
        EXPECT_NEAR(analysedLoudness(path), fullLoudness(path), 0.1);
    }
}

TEST(Loudness, LongMusicWithQuietPartsReadsAsEveryFrameWouldRead) {
    // Long enough to be metered in spans: music, a breakdown 20 dB down for 25 s, music again;
    // then a backbeat with two bars of rest in every eight.
    TempDir dir;
    auto samples = music(kRate, 100 * kRate, 3);
    for (std::size_t i = 40 * kRate * 2; i < 65 * kRate * 2; ++i) samples[i] *= 0.1f;
    const std::string mp3 = dir.file("dynamic.mp3");
    ASSERT_TRUE(writeMp3AtBitrate(mp3, 192, kRate, 2, samples));
    EXPECT_NEAR(analysedLoudness(mp3), fullLoudness(mp3), 0.3);

    RhythmCase breaks{"breaks", 96, Groove::Breaks, 0.5, 4, 9};
    const std::string ogg = dir.file("breaks.ogg");
    ASSERT_TRUE(writeAudio(ogg, FixtureFormat::Ogg, kRate, 2, rhythm(breaks, kRate, 90)));
    EXPECT_NEAR(analysedLoudness(ogg), fullLoudness(ogg), 0.3);
}

TEST(Loudness, TheMusicEndsWhereItLastReachesTheAudibleLevel) {
    struct Case {
        const char* what;
        double toneS, toneLevel, tailS, tailLevel;
        double expectedEndS;
    };
    const Case cases[] = {
        {"silence after", 12, 0.5, 8, 0, 12},
        {"hiss below the level after", 12, 0.5, 8, 0.005, 12},
        {"quiet but audible after", 12, 0.5, 8, 0.05, 20},
        {"all silent", 0, 0, 5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        analysis::Loudness loudness(kRate, 2, 0);
        auto feed = [&](double seconds, double level) {
            auto samples = sine(kRate, 2, std::int64_t(seconds * kRate), 440, level);
            for (std::size_t at = 0; at < samples.size(); at += 2 * 1000)
                loudness.add(samples.data() + at, int(std::min<std::size_t>(1000, (samples.size() - at) / 2)));
        };
        feed(c.toneS, c.toneLevel);
        feed(c.tailS, c.tailLevel);
        EXPECT_NEAR(loudness.audibleEndS(), c.expectedEndS, 0.002);
    }
}
