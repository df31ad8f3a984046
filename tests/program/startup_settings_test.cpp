// What the program takes from its files at start-up and gives back at shut-down: the waveform
// and meter switches of the settings file, and the position presets.

#include "context/Settings.h"
#include "program/PresetStartup.h"
#include "program/WaveSettings.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvala;
namespace fixtures = corvala::testing;

namespace {

// The six ints are what the settings file held; the six bools are the switches and movie modes
// expected once they are applied.
struct WaveSettingsCase {
    const char* name;
    int waveformOff, currentLineOff, gradient, metersShown, waveMode1, waveMode2;
    bool showWave, showLineWave, gradientOn, metersOn, movie1, movie2;
};

// The first case holds -1 in every field after waveformOff, and by its name the start values must
// then stay as they are.
const WaveSettingsCase kWaveSettingsCases[] = {
    {"NeverSavedKeepsTheStartValues", 0, -1, -1, -1, -1, -1, true, true, true, true, false, false},
    {"AllOff", 1, 1, 0, 0, 0, 0, false, false, false, false, false, false},
    {"AllOn", 0, 0, 1, 1, 1, 1, true, true, true, true, true, true},
    {"DecksInTheirOwnModes", 0, 0, 1, 0, 1, 0, true, true, true, false, true, false},
};

class WaveSettingsRoundTrip : public ::testing::TestWithParam<WaveSettingsCase>,
                              protected fixtures::AppHarness {};

TEST_P(WaveSettingsRoundTrip, AppliesAtStartAndComesBackAtShutDown) {
    const WaveSettingsCase& c = GetParam();
    context::Settings saved;
    saved.waveformOff = c.waveformOff;
    saved.currentLineOff = c.currentLineOff;
    saved.gradient = c.gradient;
    saved.metersShown = c.metersShown;
    saved.waveMode1 = c.waveMode1;
    saved.waveMode2 = c.waveMode2;

    // Applying sets the wave and meter switches, both decks' movie modes and, through showWave,
    // normalising.
    program::applyWaveSettings(context, saved);
    EXPECT_EQ(context.waveSwitches.showWave, c.showWave);
    EXPECT_EQ(context.waveSwitches.showLineWave, c.showLineWave);
    EXPECT_EQ(context.waveSwitches.gradient, c.gradientOn);
    // One gradient value drives both the waveform and the meter switches.
    EXPECT_EQ(context.meterSwitches.gradient, c.gradientOn);
    EXPECT_EQ(context.meterSwitches.metersShown, c.metersOn);
    EXPECT_EQ(context.waves[0].view.movieMode, c.movie1);
    EXPECT_EQ(context.waves[1].view.movieMode, c.movie2);
    // No scan measures a peak without waveforms: nothing to normalise from.
    EXPECT_EQ(context.mixer.deck(1).normaliseOn, c.showWave);
    EXPECT_EQ(context.mixer.deck(2).normaliseOn, c.showWave);

    // A round trip: collected from this program, applied to a fresh one and collected again must
    // give the same settings, so any field that is written but never applied shows up as a
    // difference.
    context::Settings written;
    program::collectWaveSettings(context, written);
    program::Program restarted(engine, clock);
    program::applyWaveSettings(restarted, written);
    context::Settings again;
    program::collectWaveSettings(restarted, again);
    EXPECT_EQ(again, written);
    // Written values are always 0 or 1, never -1: the never-saved case writes currentLineOff 0
    // because its line stays shown.
    EXPECT_EQ(written.waveformOff, c.showWave ? 0 : 1);
    EXPECT_EQ(written.currentLineOff, c.showLineWave ? 0 : 1);
    EXPECT_EQ(written.metersShown, c.metersOn ? 1 : 0);
    EXPECT_EQ(written.waveMode2, c.movie2 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Program, WaveSettingsRoundTrip, ::testing::ValuesIn(kWaveSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PositionPresetStartup : public ::testing::Test, protected fixtures::AppHarness {
  protected:
    // The presets file sits in a list folder under the harness's temporary directory, where the
    // program looks for it.
    std::filesystem::path presetFile() const { return dir.path() / "list" / "positions.pdj"; }
};

TEST_F(PositionPresetStartup, ReadsTheGoodLinesAndSkipsTheRest) {
    // Lines end in CRLF; the line without fields and the empty line must both be skipped without
    // any message.
    fixtures::writeFile(presetFile(),
                        "/music/a.mp3;Intro;00:12.500;03:40.000;01:00.000;01:08.250;\r\n"
                        "garbage without fields\r\n"
                        "\r\n"
                        "/music/b.mp3;Drop;00:00.000;02:00.000;00:30.000;00:31.000;\r\n");
    program::loadPositionPresets(context);
    ASSERT_EQ(context.positionPresets.size(), 2u);
    EXPECT_EQ(context.positionPresets[0].filePath, "/music/a.mp3");
    EXPECT_EQ(context.positionPresets[0].name, "Intro");
    // Everything after the path and name is kept as one string, trailing semicolon included.
    EXPECT_EQ(context.positionPresets[0].points, "00:12.500;03:40.000;01:00.000;01:08.250;");
    EXPECT_EQ(context.positionPresets[1].name, "Drop");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PositionPresetStartup, AFirstRunHasNoPresetsAndSaysNothing) {
    // With no presets file at all, loading stays silent and yields an empty list.
    program::loadPositionPresets(context);
    EXPECT_TRUE(context.positionPresets.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(PositionPresetStartup, AFileThatCannotBeReadIsReported) {
    // A folder at the file's path exists but cannot be read as a file, which must be reported
    // once, naming the file.
    std::filesystem::create_directories(presetFile()); // a folder where the file should be
    program::loadPositionPresets(context);
    EXPECT_TRUE(context.positionPresets.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("positions.pdj"), std::string::npos) << messages[0];
}

} // namespace
