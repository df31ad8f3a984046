// The reversed copy: a 16-bit WAV with the 44-byte header and the track's frames last first,
// each frame intact, also across the writer's 1 MiB chunks; what can be read of a track that
// breaks off; a full disk; a copy abandoned as its deck loads anew.

#include "support/Fixtures.h"
#include "vinyl/Mirror.h"
#include "vinyl/ReverseCopy.h"

#include "audio/AudioEngine.h"
#include "context/Clock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>

using namespace corvala;
using corvala::testing::FixtureFormat;
using corvala::testing::le32;
using corvala::testing::TempDir;

namespace {

constexpr int kRate = 44100;

// Every frame different and its two sides different: frame i is (i mod 30000, half of it).
std::vector<float> countingFrames(std::int64_t frames, int channels) {
    std::vector<float> samples;
    for (std::int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(float((i % 30000) / (c + 1)) / 32768.0f);
    return samples;
}

// The track as the decks decode it, 16-bit.
std::string decodeAll(audio::AudioEngine& engine, const std::string& path, bool mono) {
    const audio::Handle stream =
        engine.streamCreateFile(path, audio::kStreamDecode | (mono ? audio::kSampleMono : 0));
    std::string bytes;
    std::vector<char> chunk(65536);
    for (std::int64_t got; (got = engine.getData(stream, chunk.data(), 65536)) > 0;)
        bytes.append(chunk.data(), std::size_t(got));
    engine.streamFree(stream);
    return bytes;
}

bool reversedFrames(const std::string& forward, const std::string& backward, int frameBytes) {
    if (forward.size() != backward.size()) return false;
    const std::size_t frames = forward.size() / std::size_t(frameBytes);
    for (std::size_t k = 0; k < frames; ++k)
        if (std::memcmp(backward.data() + k * frameBytes,
                        forward.data() + (frames - 1 - k) * frameBytes, std::size_t(frameBytes)))
            return false;
    return true;
}

struct CopyFixture {
    TempDir dir;
    audio::AudioEngine engine{{.manualClock = true}};
    std::atomic<bool> cancel{false};
    std::atomic<int> percent{0};

    vinyl::ReverseOutcome reverse(const std::string& source, bool mono = false) {
        return vinyl::writeReversedCopy(engine, {source, dir.file("reverse.wav"), mono}, cancel,
                                        percent);
    }
};

TEST(ReverseCopy, HoldsTheFramesLastFirstBehindTheHeader) {
    struct Case {
        const char* name;
        int fileChannels;
        bool mono;
        int copyChannels;
    };
    // More than one 1 MiB chunk, and not a whole number of them.
    constexpr std::int64_t kFrames = 300001;
    for (const Case c : {Case{"stereo", 2, false, 2}, Case{"mono file", 1, false, 1},
                         Case{"deck in mono", 2, true, 1}}) {
        SCOPED_TRACE(c.name);
        CopyFixture f;
        const auto source = f.dir.file("track.wav");
        ASSERT_TRUE(corvala::testing::writeAudio(source, FixtureFormat::Wav16, kRate,
                                                 c.fileChannels,
                                                 countingFrames(kFrames, c.fileChannels)));
        const auto outcome = f.reverse(source, c.mono);
        ASSERT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(outcome.frames, kFrames);
        EXPECT_FALSE(outcome.shortRead());
        EXPECT_EQ(f.percent.load(), 100);

        const std::string bytes = corvala::testing::readFile(f.dir.file("reverse.wav"));
        const std::size_t dataBytes = std::size_t(kFrames) * c.copyChannels * 2;
        ASSERT_EQ(bytes.size(), 44 + dataBytes);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le32(bytes, 24), std::uint32_t(kRate));
        EXPECT_EQ(bytes[22], c.copyChannels);
        EXPECT_EQ(bytes.substr(36, 4), "data");
        EXPECT_EQ(le32(bytes, 40), dataBytes);
        EXPECT_FALSE(std::filesystem::exists(f.dir.file("reverse.wav.part")));

        // Copy frame k is decoded frame N - 1 - k with its sides in place, all through,
        // across the seams of the chunks too.
        const auto decoded = decodeAll(f.engine, source, c.mono);
        ASSERT_EQ(decoded.size(), dataBytes);
        EXPECT_TRUE(reversedFrames(decoded, bytes.substr(44), c.copyChannels * 2));
    }
}

TEST(ReverseCopy, ATrackThatBreaksOffGivesTheCopyOfWhatWasRead) {
    CopyFixture f;
    const auto source = f.dir.file("broken.flac");
    constexpr std::int64_t kFrames = 400000;
    ASSERT_TRUE(corvala::testing::writeAudio(source, FixtureFormat::Flac, kRate, 2,
                                             countingFrames(kFrames, 2)));
    // The stream header still promises every frame; the file breaks off halfway.
    std::filesystem::resize_file(source, std::filesystem::file_size(source) / 2);

    const auto outcome = f.reverse(source);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_TRUE(outcome.shortRead());
    EXPECT_EQ(outcome.trackFrames, kFrames);
    const std::int64_t kept = outcome.frames;
    EXPECT_GT(kept, 0);
    const std::string bytes = corvala::testing::readFile(f.dir.file("reverse.wav"));
    ASSERT_EQ(bytes.size(), std::size_t(44 + kept * 4));
    EXPECT_EQ(le32(bytes, 40), std::uint32_t(kept * 4));
    EXPECT_TRUE(reversedFrames(decodeAll(f.engine, source, false), bytes.substr(44), 4));
    // The mirror stays on the frames the copy holds.
    EXPECT_EQ(vinyl::mirrorFrame(kept / 2, outcome.frames), kept - kept / 2);
    EXPECT_EQ(vinyl::mirrorFrame(300000, outcome.frames), 0);
}

TEST(ReverseCopy, AFullDiskLeavesNoCopyAndSaysWhy) {
    CopyFixture f;
    const auto source =
        corvala::testing::writeSine(f.dir, "track.wav", FixtureFormat::Wav16, kRate, 2, kRate * 10);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const auto outcome = f.reverse(source);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("Cannot write"), std::string::npos) << outcome.error;
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("reverse.wav")));
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("reverse.wav.part")));
}

TEST(ReverseCopy, AnUnreadableTrackGivesNoCopy) {
    CopyFixture f;
    corvala::testing::writeFile(f.dir.path() / "noise.mp3", std::string(5000, 'x'));
    const auto outcome = f.reverse(f.dir.file("noise.mp3"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("reverse.wav")));
}

TEST(ReverseCopy, AJobAbandonedAtOnceLeavesNoFile) {
    CopyFixture f;
    const auto source =
        corvala::testing::writeSine(f.dir, "long.wav", FixtureFormat::Wav16, kRate, 2, kRate * 60);
    context::VirtualClock clock;
    {
        vinyl::ReverseJob job(f.engine, clock.jobs(), {source, f.dir.file("reverse.wav"), false});
    } // a new load: the job is dropped, cancelled and joined
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("reverse.wav")));
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("reverse.wav.part")));
}

TEST(Mirror, TheOtherStreamGoesOnFromTheMirroredFrame) {
    struct Case {
        std::int64_t frame, copyFrames, mirrored;
    };
    const std::int64_t fourMinutes = std::int64_t{240} * kRate;
    for (const Case c : {Case{0, 1000, 1000}, Case{1000, 1000, 0}, Case{250, 1000, 750},
                         // a quarter into a four-minute track: three quarters into the copy
                         Case{fourMinutes / 4, fourMinutes, fourMinutes * 3 / 4},
                         Case{1200, 1000, 0}, Case{-5, 1000, 1000}}) {
        EXPECT_EQ(vinyl::mirrorFrame(c.frame, c.copyFrames), c.mirrored) << c.frame;
        if (c.frame >= 0 && c.frame <= c.copyFrames) {
            EXPECT_EQ(vinyl::mirrorFrame(c.mirrored, c.copyFrames), c.frame); // and back
        }
    }
}

} // namespace
