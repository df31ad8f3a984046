// The waveform view's operations on the virtual clock: zoom, scroll, presses on the strip (points,
// seeks, the hold that pauses), the waveform, gradient and maximize switches.

#include "deck/DeckButtons.h"
#include "deck/DeckOperations.h"
#include "program/WaveControls.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>


using namespace corvala;
using corvala::testing::FixtureFormat;
using deck::Transport;
using points::MouseButton;
using points::WaveformClick;

namespace {

// scan() asserts this data zoom, so any test using it can count on zoom 8 as the highest offered.
constexpr int kStrip = 50; // a narrow scan: a 10-second track gets data zoom 8

class WaveControlsTest : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    // Waveforms are switched on for every test here, since zoom and the waveform switch refuse to
    // act without them.
    WaveControlsTest() { context.waveSwitches.showWave = true; }
    void load(int number) {
        const std::string path = corvala::testing::writeSine(
            dir, number == 1 ? "t1.wav" : "t2.wav", FixtureFormat::Wav16, 44100, 2, 441000);
        deck::loadDeckEntry(context, context.deck(number),
                            corvala::testing::cueEntry(path, "Tone", "00:10.000"));
    }
    void scan(int number) {
        // Scanned here at once; the program's own scan, due a second after the load, would
        // replace it while a test's clock runs on.
        context.scanFollowing.scanDelay[std::size_t(number - 1)]->stop();
        auto& wave = context.waves[number - 1];
        wave.scan = context.scanners[number - 1].startWaveScan(
            {context.deck(number).filePath, kStrip, false, false});
        // Waits for this one scan job only, so the layout is final before it is checked.
        clock.jobs().wait(wave.scan->job());
        ASSERT_EQ(wave.scan->layout().dataZoom, 8);
    }
    double heardSeconds(int number) {
        const auto channel = context.deck(number).streams.channel();
        // The engine's byte position on the deck's channel, converted to seconds, is what the
        // listener hears.
        return engine.bytesToSeconds(channel, engine.position(channel));
    }
    wave::WaveView& view(int number) { return context.waves[number - 1].view; }

    // Built after the harness base, so the context it refers to already exists.
    program::WaveControls controls{context};
};

TEST_F(WaveControlsTest, ZoomStaysWithinTheScanAndResetsTheView) {
    load(1);
    scan(1);
    deck::DeckState& deck = context.deck(1);
    view(1).scrollPos = 120;
    deck.viewHeld = true;
    const unsigned before = context.waves[0].revision;
    // The request for 32 is clamped to the scan's data zoom of 8; zooming also resets the scroll,
    // releases the hold and redraws.
    controls.selectZoom(1, 32);
    EXPECT_EQ(view(1).viewZoom, 8); // "16" and "32" are not offered
    EXPECT_EQ(view(1).scrollPos, 0);
    EXPECT_FALSE(deck.viewHeld);
    EXPECT_NE(context.waves[0].revision, before);
    EXPECT_NE(deck.streams.channel(), 0u); // zoomed in, the deck is made ready
    EXPECT_TRUE(deck.pauseIndicator());

    // Without a scan, deck 2 has no data zoom to offer, so it stays at 1.
    controls.selectZoom(2, 4); // no scan yet on deck 2
    EXPECT_EQ(view(2).viewZoom, 1);

    // During a crossfade, and with waveforms off, a zoom request changes nothing.
    context.automix.mixInProgress = true;
    controls.selectZoom(1, 2);
    EXPECT_EQ(view(1).viewZoom, 8);
    context.automix.mixInProgress = false;
    context.waveSwitches.showWave = false;
    controls.selectZoom(1, 2);
    EXPECT_EQ(view(1).viewZoom, 8);
}

TEST_F(WaveControlsTest, ScrollingIsTheUsersAndStaysInRange) {
    load(1);
    controls.selectZoom(1, 1);
    view(1).viewZoom = 4;
    context.deck(1).viewHeld = true;
    // The scroll range is strip width times zoom minus one, so 5000 is clamped to 300; scrolling
    // also releases the user's hold.
    controls.scrollWave(1, 5000, 100);
    EXPECT_EQ(view(1).scrollPos, 300); // 100 x (4 - 1)
    EXPECT_FALSE(context.deck(1).viewHeld);
    // Halving the strip halves the range to 50 x 3 = 150, and the scroll is clamped down into it.
    controls.setStripWidth(1, 50); // a narrower strip: a smaller range
    EXPECT_EQ(view(1).stripWidth, 50);
    EXPECT_EQ(view(1).scrollPos, 150);
    // Negative scrolling stops at 0.
    controls.scrollWave(1, -3, 100);
    EXPECT_EQ(view(1).scrollPos, 0);
    controls.scrollFromOverview(1, 25, 200, 100); // an eighth of the way: 400 x 25 / 200
    EXPECT_EQ(view(1).scrollPos, 50);
    // Switching to movie mode puts the scroll back to 0.
    controls.toggleMovieMode(1);
    EXPECT_TRUE(view(1).movieMode);
    EXPECT_EQ(view(1).scrollPos, 0);
}

TEST_F(WaveControlsTest, APressWithoutASongSaysSo) {
    controls.pressWaveform(2, {0.5f, MouseButton::Left, false, false});
    ASSERT_EQ(messages.size(), 1u);
    // With no song on deck 2, a press only shows this message and does not hold the view.
    EXPECT_EQ(messages[0], "No song loaded in player 2...\r\n\r\nDo you have added some files "
                           "in Cue list from library ?...");
    EXPECT_FALSE(context.deck(2).viewHeld);
}

TEST_F(WaveControlsTest, PressesSetPointsAndAPlayPressSeeks) {
    load(1);
    deck::DeckState& deck = context.deck(1);
    // A left press at a quarter of the 10 s track seeks to 2.5 s and holds the view until
    // released.
    controls.pressWaveform(1, {0.25f, MouseButton::Left, false, false});
    controls.releaseWaveform(1);
    EXPECT_TRUE(deck.viewHeld);
    EXPECT_FLOAT_EQ(deck.positionFraction, 0.25f);
    EXPECT_NEAR(heardSeconds(1), 2.5, 0.01);
    // A right press at 0.75 sets the mix-out point at 7500 ms and leaves the play position where
    // it was.
    controls.pressWaveform(1, {0.75f, MouseButton::Right, false, false});
    EXPECT_EQ(deck.mixOutMs, 7500);
    EXPECT_FLOAT_EQ(deck.positionFraction, 0.25f); // a mix press does not seek
    EXPECT_NEAR(heardSeconds(1), 2.5, 0.01);

    // During a crossfade a mix-out press is ignored.
    context.automix.mixInProgress = true;
    controls.pressWaveform(1, {0.5f, MouseButton::Right, false, false});
    EXPECT_EQ(deck.mixOutMs, 7500);
}

TEST_F(WaveControlsTest, HoldingASeekPressPausesUntilTheRelease) {
    load(1);
    deck::DeckState& deck = context.deck(1);
    deck::pressBigPlay(context, deck);
    ASSERT_EQ(deck.transport, Transport::Playing);
    // A quick click seeks and plays on.
    controls.pressWaveform(1, {0.2f, MouseButton::Left, false, false});
    // Released after 50 ms, before the 100 ms hold time, so playback carries on.
    clock.advance(50);
    controls.releaseWaveform(1);
    clock.advance(200);
    EXPECT_EQ(deck.transport, Transport::Playing);
    // Held: paused after 100 ms, playing again on the release.
    controls.pressWaveform(1, {0.6f, MouseButton::Left, false, false});
    // Held for the full 100 ms, the seek press pauses the deck until the release.
    clock.advance(100);
    EXPECT_EQ(deck.transport, Transport::Paused);
    EXPECT_NEAR(heardSeconds(1), 6.05, 0.1);
    controls.releaseWaveform(1);
    EXPECT_EQ(deck.transport, Transport::Playing);
    // A held press that does not seek (the mix-out point) never pauses.
    controls.pressWaveform(1, {0.9f, MouseButton::Right, false, false});
    clock.advance(300);
    EXPECT_EQ(deck.transport, Transport::Playing);
    controls.releaseWaveform(1);
}

TEST_F(WaveControlsTest, TheWaveformSwitchResetsZoomsAndNormalising) {
    load(1);
    scan(1);
    controls.selectZoom(1, 4);
    // A non-zero peak, so the switch visibly clears it.
    context.mixer.deck(1).peakLevel = 20000;
    // Switching waveforms off resets every deck's zoom, normalising, peak and volume ceiling, and
    // says nothing.
    controls.toggleShowWave();
    EXPECT_FALSE(context.waveSwitches.showWave);
    EXPECT_EQ(program::showWaveLabel(context.waveSwitches.showWave), "no graph");
    EXPECT_EQ(view(1).viewZoom, 1);
    for (int number : {1, 2}) {
        EXPECT_FALSE(context.mixer.deck(number).normaliseOn);
        EXPECT_EQ(context.mixer.deck(number).peakLevel, 0);
        EXPECT_FLOAT_EQ(context.deck(number).volumeMax, 1.0f);
    }
    EXPECT_TRUE(messages.empty());
    // Switching back on turns normalising on again and gives one message, since the waveform only
    // returns with the next load.
    controls.toggleShowWave();
    EXPECT_EQ(program::showWaveLabel(context.waveSwitches.showWave), "show graph");
    EXPECT_TRUE(context.mixer.deck(1).normaliseOn);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Wave-forms will be visible in next loading of song");

    // During a crossfade the switch refuses, so waveforms stay on.
    context.automix.mixInProgress = true;
    controls.toggleShowWave();
    EXPECT_TRUE(context.waveSwitches.showWave);
}

TEST_F(WaveControlsTest, GradientAndMaximizeSwitches) {
    // One gradient switch drives both the waveform and the meter gradients; each flip gives one
    // message, in order.
    controls.toggleGradient();
    EXPECT_FALSE(context.waveSwitches.gradient);
    EXPECT_FALSE(context.meterSwitches.gradient);
    controls.toggleGradient();
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Gradient will be not visible in next loading of song",
                                        "Gradient will be visible in next loading of song"}));

    controls.toggleMaximized(1);
    EXPECT_TRUE(view(1).maximized);
    // Only one view can be maximized: maximizing deck 2 releases deck 1.
    controls.toggleMaximized(2); // the other deck takes over
    EXPECT_FALSE(view(1).maximized);
    EXPECT_TRUE(view(2).maximized);
    controls.toggleMaximized(2);
    EXPECT_FALSE(view(2).maximized);
}

TEST_F(WaveControlsTest, HoverTimeAndTheMixOutColour) {
    // Without a loaded song there is no time to show.
    EXPECT_EQ(program::hoverText(context, 1, 10, 100), std::nullopt);
    load(1);
    // x 25 of a 100-pixel strip is a quarter of the 10 s track, 2.5 s.
    EXPECT_EQ(program::hoverText(context, 1, 25, 100), "00:02.500");
    EXPECT_EQ(program::hoverText(context, 1, 0, 100), std::nullopt); // 0 s is not shown
    view(1).movieMode = true; // the cursor (position 0) at the centre: x 75 is 2.5 s later
    EXPECT_EQ(program::hoverText(context, 1, 75, 100), "00:02.500");

    // The mix-out at 5000 ms is half the 10 s track: 0.49 (4900 ms) is before it, and 0.5 counts
    // as past it.
    context.deck(1).mixOutMs = 5000;
    context.deck(1).positionFraction = 0.49f;
    EXPECT_FALSE(program::pastMixOut(context));
    context.deck(1).positionFraction = 0.5f;
    EXPECT_TRUE(program::pastMixOut(context));
}

} // namespace
