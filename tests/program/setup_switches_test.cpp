// The setup panel's switches: each flips its setting and back, none changes anything while a
// crossfade runs, and the heartbeat keeps beating after a change.

#include "program/Program.h"
#include "program/SetupSwitches.h"
#include "program/WaveSettings.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvala;
namespace fixtures = corvala::testing;

namespace {

// toggle returns whether it changed the setting and is a plain function pointer, so the test can
// compare it; isOn reads the setting back.
struct SwitchCase {
    const char* name;
    bool (*toggle)(program::Program&);
    std::function<bool(program::Program&)> isOn;
};

class SetupSwitches : public ::testing::TestWithParam<SwitchCase>,
                      protected fixtures::AppHarness {};

TEST_P(SetupSwitches, FlipAndFlipBackButNotDuringACrossfade) {
    const SwitchCase& c = GetParam();
    // The starting value and revision are taken first, so both flips can be checked against them.
    const bool before = c.isOn(context);
    const unsigned revision = context.waves[0].revision;

    // While a crossfade runs, every switch has to refuse, return false and leave its setting as it
    // was.
    context.automix.mixInProgress = true;
    EXPECT_FALSE(c.toggle(context));
    EXPECT_EQ(c.isOn(context), before);

    context.automix.mixInProgress = false;
    // Two accepted flips bring the setting back to its start, so each case leaves the program as
    // it found it.
    EXPECT_TRUE(c.toggle(context));
    EXPECT_NE(c.isOn(context), before);
    EXPECT_TRUE(c.toggle(context));
    EXPECT_EQ(c.isOn(context), before);
    EXPECT_TRUE(context.heartbeat.watchdogArmed()) << "the watchdog restarts the heartbeat";
    // The function pointer comparison picks out the current-line case, the only one checked for
    // redraws: one revision per flip, so two in all.
    if (c.toggle == program::toggleCurrentLine) {
        EXPECT_EQ(context.waves[0].revision, revision + 2) << "the strips are drawn again";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panel, SetupSwitches,
    ::testing::Values(SwitchCase{"GridColours", program::toggleGridColours,
                                 [](program::Program& p) {
                                     return context::gridColoursOn(p.settings);
                                 }},
                      SwitchCase{"CurrentLine", program::toggleCurrentLine,
                                 [](program::Program& p) { return p.waveSwitches.showLineWave; }},
                      SwitchCase{"MonitorSync", program::toggleMonitorSync,
                                 [](program::Program& p) { return program::monitorSyncOn(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What the switches change is what shut-down writes.
TEST(SetupSettings, TheSwitchesReachTheSettingsFile) {
    // Each switch is flipped once from its start value, so the expected file values are those
    // start values inverted.
    fixtures::AppHarness harness;
    program::Program& program = harness.context;
    program::toggleGridColours(program);
    program::toggleCurrentLine(program);
    program::toggleMonitorSync(program);
    program::setHints(program, false);
    context::Settings settings = program.settings;
    // The settings are collected into a copy, as shut-down would write them.
    program::collectWaveSettings(program, settings);
    EXPECT_EQ(settings.gridColours, 0);
    EXPECT_EQ(settings.currentLineOff, 1);
    EXPECT_EQ(settings.monitorSync, 1);
    EXPECT_EQ(settings.hintsOn, 0);
    // Hints read back through hintsShown as well as through the settings, both ways.
    EXPECT_FALSE(program::hintsShown(program));
    program::setHints(program, true);
    EXPECT_TRUE(program::hintsShown(program));
}

} // namespace
