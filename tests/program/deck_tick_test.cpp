// What each position tick of a sounding deck does for the displays: the level meter and the
// spectrum, the strip following the play position, the running time in the cue edits, and the
// heartbeat's period under the loop switch.

#include "WaveTestSupport.h"
#include "program/LoopSwitch.h"
#include "program/ScrollFollow.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvala;
namespace fixtures = corvala::testing;

namespace {

// Play leaves the heartbeat to its 500 ms watchdog: the first ticks come after it.
constexpr int kFirstTicksMs = 700;

class DeckTick : public ::testing::Test, protected fixtures::WaveHarness {
  protected:
    bool spectrumDrawn(int number) {
        const auto& values = wave(number).spectrum.values;
        return std::any_of(values.begin(), values.end(), [](float v) { return v > 0; });
    }
};

TEST_F(DeckTick, MetersLightWhilePlayingAndTheSpectrumWaitsForEveryScan) {
    loadAndStartScan(1, fixtures::writeLoudThenSilent(dir, "loud.wav", 20.0, 0.0, 0.9));
    finishScan(1);
    loadAndStartScan(2, fixtures::writeLongTrack(dir, "long.wav"));
    deck::playDeck(context, deck(1));

    clock.advance(kFirstTicksMs);
    ASSERT_TRUE(program::scanRunning(context)); // deck 2's scan runs for far longer than this
    EXPECT_GE(wave(1).meter.left, 8);
    EXPECT_GE(wave(1).meter.right, 8);
    EXPECT_FALSE(spectrumDrawn(1));

    context.scanners[1].stop();
    clock.advance(200);
    EXPECT_TRUE(spectrumDrawn(1));
    EXPECT_EQ(wave(2).meter.left, 0); // deck 2 does not sound

    deck::pauseDeck(context, deck(1));
    EXPECT_EQ(wave(1).meter.left, 0);
    EXPECT_EQ(wave(1).meter.right, 0);
}

TEST_F(DeckTick, BlankedOrSwitchedOffDisplaysAreNotRead) {
    context.waveSwitches.showWave = false;
    load(1, fixtures::writeLoudThenSilent(dir, "loud.wav", 5.0, 0.0, 0.9));
    wave(1).meter.hidden = true;
    deck::playDeck(context, deck(1));
    clock.advance(kFirstTicksMs);
    EXPECT_EQ(wave(1).meter.left, 0);
    EXPECT_TRUE(spectrumDrawn(1));

    context.meterSwitches.metersShown = false;
    wave(1).meter.hidden = false;
    wave(1).spectrum = {};
    clock.advance(200);
    EXPECT_EQ(wave(1).meter.left, 0);
    EXPECT_FALSE(spectrumDrawn(1));
}

TEST_F(DeckTick, EachTickWritesTheRunningTimeIntoTheCueEdits) {
    context.waveSwitches.showWave = false;
    load(1, fixtures::writeLoudThenSilent(dir, "loud.wav", 5.0, 0.0));
    deck::playDeck(context, deck(1));
    clock.advance(1500);
    const auto& d = deck(1);
    EXPECT_EQ(d.cueEdits, (std::array<std::string, 3>{d.timeMinText, d.timeSecText, d.timeMsText}));
    EXPECT_EQ(d.cueEdits[0], "00");
    EXPECT_EQ(d.cueEdits[1], "01");
}

struct ScrollCase {
    const char* name;
    int zoom;
    int scrollPos;
    bool movieMode;
    double fraction;
    int expectedScroll;
};

// W = 999: at zoom 4 the track is 3996 pixels long and the scroll runs from 0 to 2997.
const ScrollCase kScrollCases[] = {
    {"VisibleStaysPut", 4, 0, false, 0.2, 0}, // x = 799
    {"LastVisiblePixelStaysPut", 4, 0, false, 998.0 / 3996, 0},
    {"LeavingTheRightEdgeJumpsToTheCursor", 4, 0, false, 0.3, 1199},
    {"BehindTheLeftEdgeJumpsBack", 4, 2000, false, 0.1, 400},
    {"TheLastPageStopsAtTheEnd", 4, 0, false, 0.9, 2997},
    {"ZoomOneNeverScrolls", 1, 0, false, 1.0, 0},
    {"MovieModeIsLeftToTheView", 4, 0, true, 0.5, 0},
};

class ScrollFollow : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollFollow, KeepsThePlayLineOnTheStrip) {
    const ScrollCase& c = GetParam();
    wave::WaveView view;
    view.viewZoom = c.zoom;
    view.scrollPos = c.scrollPos;
    view.movieMode = c.movieMode;
    const bool moved = program::scrollToFraction(view, c.fraction, program::kStripWidth);
    EXPECT_EQ(view.scrollPos, c.expectedScroll);
    EXPECT_EQ(moved, c.expectedScroll != c.scrollPos);
}

INSTANTIATE_TEST_SUITE_P(Program, ScrollFollow, ::testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeckTick, TheStripFollowsThePlayingDeckUnlessTheUserHoldsIt) {
    context.waveSwitches.showWave = false;
    load(1, fixtures::writeLoudThenSilent(dir, "song.wav", 4.0, 0.0));
    wave(1).view.viewZoom = 8;
    deck::playDeck(context, deck(1));
    deck(1).viewHeld = true;
    clock.advance(1000); // a quarter of the track: far beyond the first page at zoom 8
    EXPECT_EQ(wave(1).view.scrollPos, 0);

    deck(1).viewHeld = false;
    const unsigned before = wave(1).revision;
    clock.advance(100);
    const int cursor = int(std::lround(999.0 * 8 * deck(1).positionFraction));
    EXPECT_GT(wave(1).view.scrollPos, 0);
    EXPECT_LE(wave(1).view.scrollPos, cursor);
    EXPECT_LT(cursor - wave(1).view.scrollPos, 999);
    EXPECT_GT(wave(1).revision, before);
}

TEST_F(DeckTick, TheLoopSwitchSetsTheHeartbeatsPeriod) {
    context.waveSwitches.showWave = false;
    load(1, fixtures::writeLoudThenSilent(dir, "song.wav", 10.0, 0.0));
    deck::playDeck(context, deck(1));
    clock.advance(500);
    EXPECT_EQ(context.heartbeat.periodMs(), 40);
    for (const int expected : {10, 50, 10}) {
        program::toggleDeckLoop(context, deck(1));
        EXPECT_EQ(context.heartbeat.periodMs(), expected);
        EXPECT_EQ(deck(1).loopOn, expected == 10);
        // The beat after the switch comes one new period later, and not before.
        const float before = deck(1).timeSec;
        clock.advance(expected - 1);
        EXPECT_EQ(deck(1).timeSec, before) << expected;
        clock.advance(1);
        EXPECT_GT(deck(1).timeSec, before) << expected;
    }
}

} // namespace
