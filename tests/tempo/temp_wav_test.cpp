// The temporary WAV the stretch tool reads: its header, the stretch of the track it holds, and
// nothing left behind when it cannot be written.

#include "audio/AudioEngine.h"
#include "support/Fixtures.h"
#include "tempo/TempWav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

using namespace corvala;
namespace fixtures = corvala::testing;
using fixtures::le16;
using fixtures::le32;

namespace {

// Each test gets a fresh temporary folder, an engine on the manual clock and one cancel flag,
// which is handed to every write; the target sits inside the folder, so whatever a write leaves
// there can be found by listing it.
class TempWav : public ::testing::Test {
  protected:
    // The engine is initialised on the default device before any test calls writeTempWav with it.
    TempWav() { engine.init(audio::kDefaultDevice); }
    tempo::TempWavResult write(const tempo::TempWavRequest& request) {
        return tempo::writeTempWav(engine, request, cancel);
    }
    fixtures::TempDir dir;
    audio::AudioEngine engine{{.manualClock = true}};
    // The flag is read by writeTempWav; a test that wants a cancelled write sets it before the
    // call, so the write finds it already set.
    std::atomic<bool> cancel{false};
    std::string target = (dir.path() / "rectmpi.wav").string();
};

} // namespace

TEST_F(TempWav, HeaderFollowsTheDecodeStreamAndSizesTheData) {
    struct Case {
        int rate, channels;
        bool mono;
        tempo::WavMode mode;
        double startSec;
        double expectSeconds;
        int expectChannels;
    };
    // Worked cases on a 4 s source: an excerpt of 2 s from 1.0 s gives 2 s; from 3.0 s only 1 s
    // remains; from 9.0 s, past the end, the data is empty. A mono request on a stereo source
    // writes 1 channel, and Whole at 96000 keeps the full 4 s at the source's rate.
    const Case cases[] = {
        {96000, 2, false, tempo::WavMode::Whole, 0, 4.0, 2},
        {44100, 2, false, tempo::WavMode::Excerpt, 1.0, 2.0, 2}, // 2 s excerpt from 1 s
        {44100, 2, true, tempo::WavMode::Excerpt, 3.0, 1.0, 1},  // only 1 s is left
        {22050, 1, false, tempo::WavMode::Excerpt, 9.0, 0.0, 1}, // beyond the end: empty
    };
    for (const Case& c : cases) {
        const std::string source = fixtures::writeSine(
            dir, "source.wav", fixtures::FixtureFormat::Wav16, c.rate, c.channels, c.rate * 4);
        // The last field, 2, is the excerpt's length in seconds; the Whole case shows it does not
        // cut a whole track.
        const auto result = write({source, target, c.mono, c.mode, c.startSec, 2});
        ASSERT_TRUE(result.ok) << result.error;
        const std::string bytes = fixtures::readFile(target);
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        // The RIFF size counts everything after its own 8 bytes of id and size.
        EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le32(bytes, 16), 16u);
        EXPECT_EQ(le16(bytes, 20), 1u);
        EXPECT_EQ(le16(bytes, 22), static_cast<std::uint32_t>(c.expectChannels));
        EXPECT_EQ(le32(bytes, 24), static_cast<std::uint32_t>(c.rate));
        // Two bytes per 16-bit sample and channel: stereo gives 4, so 44100 Hz stereo expects a
        // byte rate of 176400.
        const std::uint32_t blockAlign = 2 * c.expectChannels;
        EXPECT_EQ(le32(bytes, 28), c.rate * blockAlign);
        EXPECT_EQ(le16(bytes, 32), blockAlign);
        EXPECT_EQ(le16(bytes, 34), 16u);
        EXPECT_EQ(bytes.substr(36, 4), "data");
        // The data size is the file less the 44-byte header, so nothing may follow the data chunk.
        EXPECT_EQ(le32(bytes, 40), bytes.size() - 44);
        const double seconds = double(bytes.size() - 44) / (blockAlign * c.rate);
        // An excerpt ends on the chunk that passes its end: within a chunk of 200000 bytes.
        EXPECT_GE(seconds, c.expectSeconds - 1e-3) << c.rate;
        // The slack is one 200000-byte chunk in seconds: about 1.13 s at 44100 Hz stereo and about
        // 4.5 s at 22050 Hz mono.
        EXPECT_LE(seconds, c.expectSeconds + 200000.0 / (blockAlign * c.rate)) << c.rate;
    }
}

TEST_F(TempWav, AFailedOrCancelledWriteLeavesNoFile) {
    // An older file already sits at the target, so the test shows a failed write removes it rather
    // than merely not creating one.
    fixtures::writeFile(target, "an older excerpt");
    // Only source and target are given; the other request fields keep their defaults.
    auto result = write({(dir.path() / "missing.mp3").string(), target});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("missing.mp3"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(target));

    const std::string source =
        fixtures::writeSine(dir, "source.wav", fixtures::FixtureFormat::Wav16, 44100, 2, 44100 * 4);
    cancel = true;
    result = write({source, target, false, tempo::WavMode::Whole});
    EXPECT_FALSE(result.ok);
    // After the cancelled write, the source is the only entry left: no target and no partial file.
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(item.path().filename(), "source.wav");
}
