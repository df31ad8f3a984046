// Loops on the manual clock: the engine wraps a channel from its loop end back to its loop begin
// inside the audio it makes, so every pass repeats the loop's frames with the seam on its frame,
// at the device rate or resampled, for loops of 50 ms to minutes. The fixture is a ramp whose
// sample names its frame, and both the band-limited filters and linear interpolation keep it a
// ramp, so each output frame says which source position it plays.

#include "audio/AudioEngine.h"
#include "audio/LoopSeam.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace corvala::audio;
using corvala::testing::FixtureFormat;
using corvala::testing::TempDir;

namespace {

constexpr int kDeviceRate = 44100;
constexpr double kFrameScale = 1 << 24; // a float holds every frame index below 2^24 exactly

std::string writeRamp(const TempDir& dir, int rate, double seconds) {
    std::vector<float> ramp(static_cast<std::size_t>(rate * seconds));
    for (std::size_t f = 0; f < ramp.size(); ++f)
        ramp[f] = static_cast<float>(double(f) / kFrameScale);
    const auto path = dir.file("ramp" + std::to_string(rate) + ".wav");
    EXPECT_TRUE(corvala::testing::writeAudio(path, FixtureFormat::WavFloat, rate, 1, ramp));
    return path;
}

// Where a looping channel should be: the source position of each output frame, and the frames
// since the last seam, which the crossfade blends with the loop end's continuation.
struct LoopModel {
    double begin, end, step, position;
    std::int64_t sinceSeam = -1;
    int wraps = 0;
    double from = position; // where the current pass started; a product, not a sum, of steps
    std::int64_t frames = 0;

    void advance() {
        position = from + double(++frames) * step;
        if (sinceSeam >= 0) ++sinceSeam;
        if (position < end - 1e-3 * step) return; // a hair short by rounding is there
        from = position = begin + (position - end);
        frames = 0;
        sinceSeam = 0;
        ++wraps;
    }
    double expected(int fadeFrames) const {
        if (sinceSeam < 0 || sinceSeam >= fadeFrames) return position;
        const double angle = (double(sinceSeam) + 0.5) / fadeFrames * std::numbers::pi / 2;
        return position * std::sin(angle) + (position - begin + end) * std::cos(angle);
    }
};

// Every case once with each resampling quality: the band-limited default, then linear.
template <typename Case, std::size_t N>
std::vector<std::pair<int, Case>> withEachQuality(const Case (&cases)[N]) {
    std::vector<std::pair<int, Case>> all;
    for (int quality : {1, 0})
        for (const Case& c : cases)
            all.emplace_back(quality, c);
    return all;
}

class Loops : public ::testing::Test {
  protected:
    Loops() { EXPECT_TRUE(engine.init(kDefaultDevice)); }

    std::int64_t bytes(Handle channel, double seconds) {
        return engine.secondsToBytes(channel, seconds);
    }
    std::optional<LoopRegion> region(Handle channel, double beginSec, double endSec) {
        return LoopRegion{bytes(channel, beginSec), bytes(channel, endSec)};
    }

    TempDir dir;
    AudioEngine engine{{.manualClock = true}};
};

TEST_F(Loops, EveryPassRepeatsTheLoopWithItsSeamOnTheFrame) {
    struct Case {
        const char* name;
        int fileRate;
        float frequency; // 0: the file's own rate
        double fileSec, beginSec, endSec, startSec;
        bool setWhilePlaying; // set after the lead was made past the loop end
        double renderSec;
    };
    const Case cases[] = {
        {"50 ms at the device rate", 44100, 0, 1.0, 0.5, 0.55, 0.45, false, 0.4},
        {"from the track's start", 44100, 0, 1.0, 0.0, 0.3, 0.0, false, 1.0},
        {"48000 Hz file on a 44100 Hz device", 48000, 0, 3.0, 0.7, 2.7, 2.5, false, 4.5},
        {"pitched up", 44100, 52000, 2.0, 0.25, 1.25, 1.0, false, 2.5},
        {"10 ms at twice its speed: two seams in a block", 44100, 88200, 1.0, 0.3, 0.31, 0.29,
         false, 0.2},
        {"pitched down", 44100, 30000, 1.0, 0.1, 0.35, 0.2, false, 1.5},
        {"set while the lead already ran past its end", 44100, 0, 1.0, 0.2, 0.4, 0.397, true, 0.5},
        {"two minutes of a low-rate file", 8000, 0, 135.0, 10.0, 130.0, 129.0, false, 122.0},
    };
    for (const auto& [quality, c] : withEachQuality(cases)) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(quality == 0 ? "linear" : "band-limited");
        engine.setConfig(ConfigOption::ResampleQuality, quality);
        const Handle channel =
            engine.streamCreateFile(writeRamp(dir, c.fileRate, c.fileSec), kSampleFloat);
        ASSERT_NE(channel, 0u);
        if (c.frequency > 0) engine.setAttribute(channel, Attribute::Frequency, c.frequency);
        ASSERT_TRUE(engine.setPosition(channel, bytes(channel, c.startSec)));
        const auto loop = region(channel, c.beginSec, c.endSec);
        ASSERT_TRUE(c.setWhilePlaying || engine.setLoop(channel, loop));
        ASSERT_TRUE(engine.play(channel));
        ASSERT_TRUE(!c.setWhilePlaying || engine.setLoop(channel, loop));

        const double rate = c.frequency > 0 ? c.frequency : c.fileRate;
        LoopModel model{std::floor(c.beginSec * c.fileRate), std::floor(c.endSec * c.fileRate),
                        rate / kDeviceRate, std::floor(c.startSec * c.fileRate)};
        const int fade = static_cast<int>(std::lround(kDeviceRate * LoopSeam::kCrossfadeMs / 1000));
        // Within a frame, but after a seam the loop begin plays from its frame while the model goes
        // on from where the last step overshot the end, and the fade weights sum to up to sqrt(2).
        const double tolerance = 1.5 * std::max(1.0, model.step);
        int mismatches = 0;
        std::vector<float> out;
        for (int left = static_cast<int>(c.renderSec * kDeviceRate); left > 0;) {
            const int chunk = std::min(left, 999);
            out.clear();
            ASSERT_TRUE(engine.renderManual(chunk, kDefaultDevice, &out));
            for (int k = 0; k < chunk; ++k, model.advance())
                if (std::fabs(out[2 * k] * kFrameScale - model.expected(fade)) > tolerance &&
                    ++mismatches <= 3)
                    ADD_FAILURE() << "frame " << k << " of a chunk plays "
                                  << out[2 * k] * kFrameScale << ", not " << model.expected(fade);
            left -= chunk;
            const double heard = double(engine.position(channel)) / 4.0;
            EXPECT_NEAR(heard, model.position, tolerance);
            if (model.wraps > 0) {
                EXPECT_GE(heard, model.begin);
                EXPECT_LT(heard, model.end);
            }
        }
        EXPECT_GE(model.wraps, 1);
        EXPECT_EQ(engine.loopWraps(channel), static_cast<std::uint64_t>(model.wraps));
        EXPECT_EQ(mismatches, 0);
        engine.streamFree(channel);
    }
}

// A sine looped where its phase jumps: without the crossfade the seam is a step of the whole
// amplitude, with it no sample-to-sample difference beats what the sine itself makes.
TEST_F(Loops, TheCrossfadeTakesTheStepOutOfTheSeam) {
    struct Case {
        const char* name;
        float frequency;
        int quality; // 0 linear, 1 band-limited
    };
    const Case cases[] = {{"at the device rate", 0, 0},
                          {"resampled", 47000, 0},
                          {"resampled with the band-limited filter", 47000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.setConfig(ConfigOption::ResampleQuality, c.quality);
        const auto path = corvala::testing::writeSine(dir, "sine.wav", FixtureFormat::WavFloat,
                                                      kDeviceRate, 1, kDeviceRate, 100.0, 0.8);
        const Handle channel = engine.streamCreateFile(path, kSampleFloat);
        ASSERT_NE(channel, 0u);
        if (c.frequency > 0) engine.setAttribute(channel, Attribute::Frequency, c.frequency);
        // 100 Hz: the begin is at a zero crossing, the end a quarter period later at the peak.
        ASSERT_TRUE(engine.setLoop(channel, LoopRegion{0, 4 * (4410 + 110)}));
        ASSERT_TRUE(engine.play(channel));
        std::vector<float> out;
        ASSERT_TRUE(engine.renderManual(kDeviceRate / 2, kDefaultDevice, &out));
        ASSERT_GE(engine.loopWraps(channel), 3u);

        float steepest = 0;
        for (std::size_t i = 2; i < out.size(); i += 2)
            steepest = std::max(steepest, std::fabs(out[i] - out[i - 2]));
        const double sineSlope = 0.8 * 2 * std::numbers::pi * 100 / kDeviceRate *
                                 (c.frequency > 0 ? c.frequency / kDeviceRate : 1.0);
        EXPECT_LT(steepest, 1.5 * sineSlope);
        engine.streamFree(channel);
    }
}

TEST_F(Loops, RegionsThatCannotLoopAreRefused) {
    const Handle channel = engine.streamCreateFile(writeRamp(dir, kDeviceRate, 1.0), kSampleFloat);
    const Handle decoder =
        engine.streamCreateFile(writeRamp(dir, kDeviceRate, 1.0), kStreamDecode | kSampleFloat);
    struct Case {
        const char* name;
        Handle channel;
        double beginSec, endSec;
        EngineError error;
    };
    const Case cases[] = {
        {"end before begin", channel, 0.5, 0.4, EngineError::Parameter},
        {"shorter than the shortest loop", channel, 0.5, 0.505, EngineError::Parameter},
        {"past the end of the track", channel, 0.5, 1.5, EngineError::Parameter},
        {"a decode stream", decoder, 0.1, 0.5, EngineError::NotAvailable},
        {"no channel", 12345, 0.1, 0.5, EngineError::Handle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoopRegion loop{std::int64_t(c.beginSec * kDeviceRate) * 4,
                              std::int64_t(c.endSec * kDeviceRate) * 4};
        EXPECT_FALSE(engine.setLoop(c.channel, loop));
        EXPECT_EQ(engine.lastError(), c.error);
    }
    EXPECT_TRUE(engine.setLoop(channel, std::nullopt));
}

// Ending the loop lets the channel play on through its end.
TEST_F(Loops, WithoutItsLoopAChannelPlaysOnThroughTheEnd) {
    const Handle channel = engine.streamCreateFile(writeRamp(dir, kDeviceRate, 1.0), kSampleFloat);
    ASSERT_TRUE(engine.setLoop(channel, region(channel, 0.1, 0.2)));
    ASSERT_TRUE(engine.play(channel));
    ASSERT_TRUE(engine.renderManual(kDeviceRate / 4));
    ASSERT_TRUE(engine.setLoop(channel, std::nullopt));
    ASSERT_TRUE(engine.renderManual(kDeviceRate / 4));
    EXPECT_GT(engine.position(channel), bytes(channel, 0.2));
}

} // namespace
