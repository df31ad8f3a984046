// What rate conversion does to the sound, on the manual clock with generated tones: no image
// or alias of a tone comes back within 60 dB of it, the passband stays flat, and neither a
// pitch slide nor a change between the band-limited filters and linear interpolation steps.

#include "audio/AudioEngine.h"
#include "support/Fixtures.h"
#include "support/ToneSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace corvala::audio;
using corvala::testing::FixtureFormat;
using corvala::testing::TempDir;
using corvala::testing::ToneSpectrum;

namespace {

constexpr int kDeviceRate = 44100;
constexpr double kAmplitude = 0.5;
// A steady stretch of the output, well after the start: 16384 frames from frame 8192.
constexpr std::size_t kSteadyFrom = 8192;
constexpr std::size_t kSteadyFrames = 16384;

double decibels(double amplitude) {
    return 20 * std::log10(amplitude);
}

class Resampling : public ::testing::Test {
  protected:
    Resampling() { EXPECT_TRUE(engine.init(kDefaultDevice)); }

    // Plays a mono float file of `samples` at `frequency` (0: its own rate) and renders
    // `frames` frames of the mix.
    std::vector<float> play(const std::vector<float>& samples, int fileRate, float frequency,
                            int frames) {
        const auto path = dir.file("tone" + std::to_string(++files) + ".wav");
        EXPECT_TRUE(
            corvala::testing::writeAudio(path, FixtureFormat::WavFloat, fileRate, 1, samples));
        channel = engine.streamCreateFile(path, kSampleFloat);
        EXPECT_NE(channel, 0u);
        if (frequency > 0) engine.setAttribute(channel, Attribute::Frequency, frequency);
        EXPECT_TRUE(engine.play(channel));
        return render(frames);
    }
    std::vector<float> render(int frames) {
        std::vector<float> out;
        EXPECT_TRUE(engine.renderManual(frames, kDefaultDevice, &out));
        return out;
    }
    ToneSpectrum steadySpectrum(const std::vector<float>& out) {
        return ToneSpectrum(corvala::testing::leftSide(out, kSteadyFrom, kSteadyFrames),
                            kDeviceRate);
    }

    TempDir dir;
    AudioEngine engine{{.manualClock = true}};
    Handle channel = 0;
    int files = 0;
};

// The largest difference between neighbouring samples of the left side.
float steepestStep(const std::vector<float>& stereo) {
    float steepest = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2)
        steepest = std::max(steepest, std::fabs(stereo[i] - stereo[i - 2]));
    return steepest;
}

// The same for a clean sine of kAmplitude at `hz`.
double sineStep(double hz) {
    return 2 * kAmplitude * std::sin(std::numbers::pi * hz / kDeviceRate);
}

TEST_F(Resampling, NoImageOrAliasComesWithin60DbOfTheTone) {
    struct Case {
        const char* name;
        int fileRate;
        float frequency; // 0: the file's own rate
        double toneHz;
        double heardHz;  // where the tone lands in the output
        bool keepsLevel; // a tone inside the band the output can hold keeps its level (1 dB)
    };
    const Case cases[] = {
        {"10 kHz in a 22050 Hz file: no image at 12.05 kHz", 22050, 0, 10000, 10000, true},
        {"21 kHz in a 48000 Hz file: nothing folds below 20 kHz", 48000, 0, 21000, 21000, false},
        {"18 kHz played 10 % faster", 44100, 48510, 18000, 19800, false},
        {"18 kHz played 10 % slower", 44100, 39690, 18000, 16200, false},
        {"1 kHz played 10 % faster", 44100, 48510, 1000, 1100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out =
            play(corvala::testing::sine(c.fileRate, 1, c.fileRate, c.toneHz, kAmplitude),
                 c.fileRate, c.frequency, kDeviceRate / 2 + 4096);
        const ToneSpectrum spectrum = steadySpectrum(out);
        EXPECT_LE(spectrum.strongestDb(20, 20000, c.heardHz, 50), decibels(kAmplitude) - 60);
        if (c.keepsLevel) {
            EXPECT_NEAR(spectrum.levelDb(c.heardHz), decibels(kAmplitude), 1.0);
        }
        engine.streamFree(channel);
    }
}

TEST_F(Resampling, PassbandIsFlatTo16KHz) {
    struct Case {
        const char* name;
        int fileRate;
        float frequency; // 0: the file's own rate
    };
    // Ratios of output rate to source rate: 0.5, 0.9, 1.1 and 2.
    const Case cases[] = {{"an 88200 Hz file", 88200, 0},
                          {"10 % faster", 44100, 49000},
                          {"10 % slower", 44100, 40091},
                          {"a 22050 Hz file", 22050, 0}};
    constexpr double kToneAmplitude = 0.12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double speed = c.frequency > 0 ? c.frequency / c.fileRate : 1.0;
        // Every tone the file can hold (below 90 % of its half rate), heard at up to 16 kHz.
        std::vector<double> heard;
        std::vector<float> tones(static_cast<std::size_t>(c.fileRate), 0.0f);
        for (double hz : {1000.0, 4000.0, 8000.0, 12000.0, 16000.0}) {
            if (hz / speed > 0.9 * c.fileRate / 2) continue;
            heard.push_back(hz);
            const auto tone =
                corvala::testing::sine(c.fileRate, 1, c.fileRate, hz / speed, kToneAmplitude);
            for (std::size_t i = 0; i < tones.size(); ++i)
                tones[i] += tone[i];
        }
        const ToneSpectrum spectrum =
            steadySpectrum(play(tones, c.fileRate, c.frequency, kDeviceRate / 2 + 4096));
        for (double hz : heard)
            EXPECT_NEAR(spectrum.levelDb(hz), decibels(kToneAmplitude), 0.5) << hz << " Hz";
        engine.streamFree(channel);
    }
}

// A slide moves the ratio block by block: the sine's frequency glides, its phase never jumps,
// also where it changes filters on the way (at 3 % faster than the file's own rate).
TEST_F(Resampling, APitchSlideDoesNotStep) {
    struct Case {
        const char* name;
        int slideMs;
    };
    const Case cases[] = {{"-10 % to +10 % over a second", 1000}, {"a sweep of 50 ms", 50}};
    constexpr double kToneHz = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tone =
            corvala::testing::sine(kDeviceRate, 1, 3 * kDeviceRate, kToneHz, kAmplitude);
        std::vector<float> out = play(tone, kDeviceRate, kDeviceRate * 0.9f, kDeviceRate / 10);
        ASSERT_TRUE(
            engine.slideAttribute(channel, Attribute::Frequency, kDeviceRate * 1.1f, c.slideMs));
        EXPECT_TRUE(engine.isSliding(channel, Attribute::Frequency));
        const auto slide = render(kDeviceRate * c.slideMs / 2000);
        out.insert(out.end(), slide.begin(), slide.end());
        if (c.slideMs >= 1000) { // well past the lead made before the slide began
            const float halfway = *engine.attribute(channel, Attribute::Frequency);
            EXPECT_GT(halfway, kDeviceRate * 0.9f);
            EXPECT_LT(halfway, kDeviceRate * 1.1f);
        }
        const auto rest = render(kDeviceRate * (c.slideMs + 400) / 2000);
        out.insert(out.end(), rest.begin(), rest.end());
        EXPECT_FALSE(engine.isSliding(channel, Attribute::Frequency));
        EXPECT_EQ(engine.attribute(channel, Attribute::Frequency), kDeviceRate * 1.1f);
        EXPECT_LT(steepestStep(out), 1.02 * sineStep(kToneHz * 1.1));
        engine.streamFree(channel);
    }
}

// Changing between filters, or to and from linear interpolation beyond the filters' range,
// crossfades the same source positions: no step, and no jump by the filter's delay.
TEST_F(Resampling, ChangingConverterDoesNotStep) {
    struct Case {
        const char* name;
        float from, to; // frequencies of a 44100 Hz file
    };
    const Case cases[] = {
        {"copy to the slower filter", 44100, 44100 * 0.95f},
        {"slower to faster filter", 44100 * 0.95f, 44100 * 1.1f},
        {"faster filter to linear", 44100 * 1.1f, 100000},
        {"linear to faster filter", 100000, 44100 * 1.05f},
    };
    constexpr double kToneHz = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tone =
            corvala::testing::sine(kDeviceRate, 1, 2 * kDeviceRate, kToneHz, kAmplitude);
        std::vector<float> out = play(tone, kDeviceRate, c.from, kDeviceRate / 5);
        engine.setAttribute(channel, Attribute::Frequency, c.to);
        const auto after = render(kDeviceRate / 5);
        out.insert(out.end(), after.begin(), after.end());
        const double fastest = kToneHz * std::max(c.from, c.to) / kDeviceRate;
        EXPECT_LT(steepestStep(out), 1.02 * sineStep(fastest));
        engine.streamFree(channel);
    }
}

} // namespace
