// The jingle pads on the manual clock: a press sounds within one device buffer, a second press
// starts again, pads sound together, mute and the slider set every sounding pad, and the
// slider's place survives a restart through the settings file.

#include "context/Settings.h"
#include "jingles/Jingles.h"
#include "support/AppHarness.h"
#include "support/OutputLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace corvala;
using corvala::testing::FixtureFormat;

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 256; // the manual device's buffer

class Jingles : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    // A burst of tone of `toneMs`, then silence up to `totalMs`.
    std::string burst(const std::string& name, double amplitude, int toneMs, int totalMs,
                      double frequencyHz = 1000.0) {
        std::vector<float> samples =
            corvala::testing::sine(kRate, 2, kRate * totalMs / 1000, frequencyHz, amplitude);
        std::fill(samples.begin() + 2 * (kRate * toneMs / 1000), samples.end(), 0.0f);
        const std::string path = dir.file(name);
        corvala::testing::writeAudio(path, FixtureFormat::WavFloat, kRate, 2, samples);
        return path;
    }
    void press(int pad) { jingles::playJingle(engine, context.jingles, pad); }
    float peak(int frames) { return corvala::testing::outputPeak(engine, frames); }
    // The mean square of the next `frames` frames of the output.
    double power(int frames) {
        std::vector<float> out;
        engine.renderManual(frames, audio::kDefaultDevice, &out);
        double sum = 0;
        for (float sample : out)
            sum += double(sample) * sample;
        return sum / double(out.size());
    }
};

TEST_F(Jingles, CaptionsAndHintsNameTheirKeys) {
    EXPECT_EQ(jingles::padCaption(1), "f5:jin1");
    EXPECT_EQ(jingles::padCaption(5), "f9:jin5");
    EXPECT_EQ(jingles::padCaption(7), "f11:ji7");
    EXPECT_EQ(jingles::padHint(7), "Click to play jingle (key f11)\nRight click or [Ctrl]+click "
                                   "to choose  your custom Jingle");
}

TEST_F(Jingles, PadFilesComeFromTheProgramFolderWhenThere) {
    corvala::testing::writeFile(dir.path() / "jingle/jingle1.mp3", "x");
    jingles::initJingles(context.jingles, dir.path().string() + "/");
    EXPECT_EQ(context.jingles.pads[0].file, dir.file("jingle/jingle1.mp3"));
    EXPECT_TRUE(context.jingles.pads[2].file.empty());
    press(3); // missing: silent and quiet
    EXPECT_EQ(context.jingles.pads[2].stream, 0u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Jingles, StartsWithinOneBufferAndRestartsOnASecondPress) {
    jingles::chooseJingleFile(context.jingles, 1, burst("one.wav", 0.5, 100, 1000));
    press(1);
    EXPECT_GT(peak(kBlock), 0.3f);
    peak(kRate / 2); // past the burst
    EXPECT_LT(peak(kBlock), 1e-4f);
    press(1);
    EXPECT_GT(peak(kBlock), 0.3f);
}

TEST_F(Jingles, TwoPadsSoundTogether) {
    // Whole periods of both tones in the window measured: their powers add.
    constexpr int kWindow = kRate / 10;
    jingles::chooseJingleFile(context.jingles, 1, burst("a.wav", 0.3, 1000, 1000, 1000.0));
    jingles::chooseJingleFile(context.jingles, 2, burst("b.wav", 0.2, 1000, 1000, 1500.0));
    press(1);
    const double one = power(kWindow);
    press(2);
    peak(kBlock);
    const double both = power(kWindow);
    EXPECT_NEAR(one, 0.3 * 0.3 / 2, 0.002);
    EXPECT_NEAR(both, (0.3 * 0.3 + 0.2 * 0.2) / 2, 0.003);
}

TEST_F(Jingles, MuteAndSliderActOnSoundingPads) {
    jingles::chooseJingleFile(context.jingles, 4, burst("c.wav", 0.5, 2000, 2000));
    const struct {
        bool muted;
        int top;
        float expected;
    } cases[] = {{true, 0, 0.0f},
                 {false, 0, 0.5f},
                 {false, jingles::kSliderRange / 2, 0.25f},
                 {false, jingles::kSliderRange - 1, 0.0f}, // snaps to the bottom
                 {false, 1, 0.5f}};                        // snaps to the top
    press(4);
    for (const auto& c : cases) {
        if (context.jingles.jingleMuted != c.muted)
            jingles::toggleJingleMute(engine, context.jingles);
        jingles::setJingleSlider(engine, context.jingles, c.top);
        peak(kBlock); // the volume ramps within a block
        EXPECT_NEAR(peak(4 * kBlock), c.expected, 0.03f) << c.muted << " " << c.top;
    }
}

TEST_F(Jingles, SliderSurvivesTheSettingsFile) {
    jingles::setJingleSlider(engine, context.jingles, 40);
    context::Settings settings;
    settings.jingleSliderTop = context.jingles.sliderTop;
    const std::string path = dir.file("list/corvala.ini");
    ASSERT_TRUE(context::writeSettings(path, settings));

    jingles::JingleState fresh;
    jingles::restoreJingleSlider(engine, fresh, context::readSettings(path).jingleSliderTop);
    EXPECT_EQ(fresh.sliderTop, 40);
    EXPECT_FLOAT_EQ(fresh.jingleLevel, context.jingles.jingleLevel);
    jingles::JingleState unsaved;
    jingles::restoreJingleSlider(engine, unsaved, context::Settings{}.jingleSliderTop);
    EXPECT_EQ(unsaved.sliderTop, 0);
}

} // namespace

namespace {

// The sounds the build puts beside the program: each pad has one, it decodes, and it neither
// clips nor whispers.
TEST_F(Jingles, ShippedJinglesPlayOnEveryPad) {
    jingles::initJingles(context.jingles, CORVALA_JINGLE_FOLDER "/../");
    for (int pad = 1; pad <= jingles::kJinglePads; ++pad) {
        SCOPED_TRACE(pad);
        ASSERT_FALSE(context.jingles.pads[pad - 1].file.empty());
        press(pad);
        const float loudest = peak(kRate * 5 / 2); // every jingle is over by then
        EXPECT_GT(loudest, 0.5f);
        EXPECT_LT(loudest, 0.98f);
    }
}

} // namespace
