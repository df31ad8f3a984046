// The channel mixer driven through its operations on a manual-clock engine: the fader law and
// the knob rules, the crossfader, trim and normalise, pan, gain, master and pause-all.

#include "automix/Automix.h"
#include "mixer/Crossfader.h"
#include "mixer/DeckVolume.h"
#include "mixer/GainStage.h"
#include "mixer/Master.h"
#include "mixer/MixerHarness.h"
#include "mixer/PauseAll.h"
#include "mixer/Trim.h"

#include <gtest/gtest.h>

using namespace corvala;
using mixer::Settle;
using mixer::Slider;

namespace {

// `strip` is the deck's mixer state (knobs, switches, peak), kept apart from the deck's playback
// state.
class Mixer : public ::testing::Test, protected corvala::testing::MixerHarness {
  protected:
    mixer::DeckMixer& strip(int number) { return context.mixer.deck(number); }
};

// Travel is track length minus knob length: 150 − 30 = 120. Snap clamps to 0..travel and also
// pulls an offset within 1 pixel of an end onto it (1→0, 119→120), while 2 and 118 stay. Clamp
// only clamps.
TEST(Slider, KnobsComeToRestOnTheTrackAndSnapToTheEnds) {
    struct Case {
        Settle rule;
        int placedAt;
        int restsAt;
    };
    const int travel = 120; // a 150-pixel track with a 30-pixel knob
    const Case cases[] = {
        {Settle::Snap, -7, 0},     {Settle::Snap, 1, 0},     {Settle::Snap, 2, 2},
        {Settle::Snap, 118, 118},  {Settle::Snap, 119, 120}, {Settle::Snap, 131, 120},
        {Settle::Clamp, 1, 1},     {Settle::Clamp, -1, 0},   {Settle::Clamp, 119, 119},
        {Settle::Clamp, 121, 120},
    };
    for (const auto& c : cases) {
        Slider slider{150, 30};
        slider.place(c.placedAt, c.rule);
        EXPECT_EQ(slider.offset, c.restsAt) << c.placedAt;
        EXPECT_EQ(slider.travel(), travel);
    }
    Slider slider{150, 30};
    // The knob's centre lands on 75, so its top sits at 75 − 30/2 = 60.
    slider.clickTrack(75, Settle::Snap); // the knob's centre jumps to the click
    EXPECT_EQ(slider.offset, 60);
    // The fill runs from the knob's offset to the track's end, less 2: 150 − 60 − 2 = 88.
    EXPECT_EQ(slider.fillLength(), 150 - 60 - 2);
    // The grab point is kept as 70 − 60 = 10 pixels into the knob. Dragging to 100 then puts the
    // top at 100 − 10 = 90.
    slider.pressKnob(70); // taken 10 pixels below its top edge
    slider.dragTo(100, Settle::Snap);
    EXPECT_EQ(slider.offset, 90);
}

// Offset 0 must give the trim (`volumeMax`) exactly and full travel must give exactly 0. A quarter
// of the way down gives 0.75 × 0.8, computed in double then rounded to float. The readout shows
// the fader's own percentage ("75"), not the trimmed level.
TEST_F(Mixer, FaderLawGivesExactlyNothingAndExactlyTheTrimAtItsEnds) {
    deck::DeckState& deck = playing(1);
    deck.volumeMax = 0.8f;
    Slider& fader = strip(1).fader;
    struct Case {
        int offset;
        float volume;
        std::string label;
    };
    const Case cases[] = {
        {0, 0.8f, "100"},
        {fader.travel(), 0.0f, "0"},
        {fader.travel() / 4, float(0.75 * double(0.8f)), "75"},
    };
    for (const auto& c : cases) {
        fader.place(c.offset, Settle::Snap);
        mixer::faderMoved(context, deck);
        EXPECT_EQ(volumeOf(deck), c.volume) << c.offset;
        EXPECT_EQ(context.mixer.readout, c.label);
    }
}

// Offset 0 gives deck 1 full and deck 2 silent, full travel gives the reverse, and the middle
// gives about half to each. Each `faderLevel()` matches what the channel plays.
TEST_F(Mixer, CrossfaderPlacesBothFadersAndAMutedDeckIgnoresThem) {
    deck::DeckState& one = playing(1);
    deck::DeckState& two = playing(2);
    Slider& cross = context.mixer.crossfader;
    struct Case {
        int offset;
        float level1, level2;
    };
    const Case cases[] = {
        {0, 1.0f, 0.0f}, {cross.travel(), 0.0f, 1.0f}, {cross.travel() / 2, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        cross.place(c.offset, Settle::Snap);
        mixer::setCrossfader(context);
        EXPECT_NEAR(strip(1).faderLevel(), c.level1, 0.01) << c.offset;
        EXPECT_NEAR(strip(2).faderLevel(), c.level2, 0.01) << c.offset;
        EXPECT_NEAR(volumeOf(one), c.level1, 0.01);
        EXPECT_NEAR(volumeOf(two), c.level2, 0.01);
    }
    // While deck 1 is muted, the crossfader still moves its fader knob to 0 but its channel stays
    // silent. Unmuting then plays the level that knob gives, 1.0.
    mixer::toggleDeckMute(context, one);
    EXPECT_EQ(volumeOf(one), 0.0f);
    cross.place(0, Settle::Snap);
    mixer::setCrossfader(context);
    EXPECT_EQ(volumeOf(one), 0.0f); // muted: the knob moves, the sound does not
    EXPECT_EQ(strip(1).fader.offset, 0);
    mixer::toggleDeckMute(context, one);
    EXPECT_EQ(volumeOf(one), 1.0f);
}

// A peak of 32768 trims to 0.5, 21384 to 0.75, and 10000 or below leaves full volume. With the
// fader at the top, the heard volume equals the trim.
TEST_F(Mixer, TrimFromPeakHalvesTheLoudestTracksAndSparesQuietOnes) {
    deck::DeckState& deck = playing(1);
    struct Case {
        int peak;
        float volumeMax;
        std::string readout;
    };
    const Case cases[] = {
        {32768, 0.5f, "Max Vol: 50 %"},
        {21384, 0.75f, "Max Vol: 75 %"},
        {10000, 1.0f, "Max Vol: 100 %"},
        {9999, 1.0f, "Max Vol: 100 %"},
    };
    for (const auto& c : cases) {
        strip(1).peakLevel = c.peak;
        mixer::trimFromPeak(context, deck);
        EXPECT_FLOAT_EQ(deck.volumeMax, c.volumeMax) << c.peak;
        EXPECT_EQ(context.mixer.readout, c.readout);
        EXPECT_FLOAT_EQ(volumeOf(deck), c.volumeMax); // fader at the top
    }
}

// Switching normalise off puts the trim knob at 0 and `volumeMax` at 1. A fresh scan does not
// re-trim while it is off. Switching it back on restores the earlier knob offset and its 0.5.
TEST_F(Mixer, NormaliseOffHoldsFullVolumeAndOnReturnsTheTrimKnob) {
    deck::DeckState& deck = playing(1);
    strip(1).peakLevel = 32768;
    mixer::trimFromPeak(context, deck);
    const int trimmed = strip(1).trim.offset;
    mixer::toggleNormalise(context, deck);
    EXPECT_FALSE(strip(1).normaliseOn);
    EXPECT_EQ(strip(1).trim.offset, 0);
    EXPECT_EQ(deck.volumeMax, 1.0f);
    EXPECT_EQ(volumeOf(deck), 1.0f);
    mixer::applyScannedPeak(context, deck); // a new scan leaves the trim at full volume
    EXPECT_EQ(deck.volumeMax, 1.0f);
    mixer::toggleNormalise(context, deck);
    EXPECT_EQ(strip(1).trim.offset, trimmed);
    EXPECT_FLOAT_EQ(deck.volumeMax, 0.5f);
    EXPECT_FLOAT_EQ(volumeOf(deck), 0.5f);
}

// Travel 52 puts the centre at 26, and 24 still reads as centre. Halfway to either end gives ∓0.5,
// and offsets within 2 pixels of an end give ∓1. Elsewhere pan is linear: offset 20 gives −(1 −
// 20/26) ≈ −0.23, shown as 77% right.
TEST_F(Mixer, PanFollowsTheKnobWithDeadZonesAtTheCentreAndTheEnds) {
    deck::DeckState& deck = playing(1);
    Slider& pan = strip(1).pan;
    const int travel = pan.travel(); // 52: the centre is 26
    struct Case {
        int left;
        float value;
        std::string readout;
    };
    const Case cases[] = {
        {26, 0.0f, "Left: 100% Right: 100%"},
        {24, 0.0f, "Left: 100% Right: 100%"},
        {13, -0.5f, "Left: 100% Right: 50%"},
        {39, 0.5f, "Left: 50 Right: 100%"},
        {2, -1.0f, "Left: 100% Right: 0%"},
        {travel - 2, 1.0f, "Left: 0% Right: 100%"},
        {20, float(-(1.0 - 20.0 / 26.0)), "Left: 100% Right: 77%"},
    };
    for (const auto& c : cases) {
        pan.place(c.left, Settle::Clamp);
        mixer::applyPan(context, deck);
        EXPECT_FLOAT_EQ(heard(deck, audio::Attribute::Pan), c.value) << c.left;
        EXPECT_EQ(context.mixer.readout, c.readout);
    }
    // Centring the pan resets it to 0 and hides a shown readout.
    context.mixer.readoutShown = true;
    mixer::centrePan(context, deck);
    EXPECT_EQ(heard(deck, audio::Attribute::Pan), 0.0f);
    EXPECT_FALSE(context.mixer.readoutShown);
}

// Amplitude 0.25 keeps the largest boost (about 2×) below full scale. `plain` is the ungained peak
// measured after 22050 frames are skipped; the comma operator discards the first call's result.
// Each factor is the expected ratio of boosted peak to `plain`.
TEST_F(Mixer, GainStageMultipliesTheDeckBySteppedDecibels) {
    deck::DeckState& deck = playing(1, 0.25);
    const float plain = (outputPeak(22050), outputPeak(4410));
    Slider& gain = strip(1).gain;
    struct Case {
        int left;
        std::string readout;
        double factor;
    };
    const Case cases[] = {{0, "Gain: + 0 db.", 1.122},
                          {gain.travel(), "Gain: + 5 db.", 1.995},
                          {20, "Gain: + 2 db.", 1.413}};
    mixer::toggleGain(context, deck);
    for (const auto& c : cases) {
        gain.place(c.left, Settle::Clamp);
        mixer::gainMoved(context, deck);
        EXPECT_EQ(context.mixer.readout, c.readout);
        outputPeak(22050); // buffers made before the change play out first
        EXPECT_NEAR(outputPeak(4410) / plain, c.factor, 0.002) << c.left;
    }
    // Switching gain off returns the output to the plain level and clears the DSP handle to 0.
    mixer::toggleGain(context, deck);
    outputPeak(22050);
    EXPECT_NEAR(outputPeak(4410) / plain, 1.0, 0.002);
    EXPECT_EQ(strip(1).gainDspMain, 0u);
}

// The table fixes each code. Automix with both decks and the play timer gives 32, the code the
// next test expects. Several combinations give 0.
TEST(PauseAll, CodesNameWhatWasRunning) {
    struct Case {
        bool automix, deck1, deck2, playTimer;
        int code;
    };
    const Case cases[] = {
        {false, true, true, true, 3},   {true, true, true, true, 32},
        {false, true, false, true, 2},  {false, false, false, true, 2},
        {true, true, false, false, 22}, {false, false, true, false, 1},
        {true, false, true, true, 12},  {false, false, false, false, 0},
        {true, false, false, true, 0},  {false, true, false, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mixer::pauseAllCode(c.automix, c.deck1, c.deck2, c.playTimer), c.code)
            << c.automix << c.deck1 << c.deck2 << c.playTimer;
}

// Pausing all during a crossfade gives code 32, stops the mix timer and the heartbeat, and freezes
// both the channel position and `mixProgress` through 3000 ms of clock time.
TEST_F(Mixer, PauseAllDuringAnAutomixStopsTheOutputAndItsTimersThenRestartsThem) {
    deck::DeckState& one = playing(1);
    playing(2);
    context.cue.list.entries = {entry(one.filePath, "a"), entry(one.filePath, "b")};
    automix::requestMix(context);
    clock.advance(1000);
    ASSERT_TRUE(automix::mixTimerRunning(context));
    mixer::togglePauseAll(context);
    EXPECT_EQ(context.mixer.pauseAllCode, 32);
    EXPECT_FALSE(automix::mixTimerRunning(context));
    EXPECT_FALSE(context.heartbeat.isBeating());
    const auto heard = engine.position(one.streams.channel());
    const int progress = context.automix.mixProgress;
    clock.advance(3000);
    EXPECT_EQ(engine.position(one.streams.channel()), heard); // the output stands still
    EXPECT_EQ(context.automix.mixProgress, progress);
    mixer::togglePauseAll(context);
    EXPECT_TRUE(automix::mixTimerRunning(context));
    EXPECT_TRUE(context.heartbeat.isBeating());
    // The mix timer follows the engine's slide at the displays' pace: its next tick, 40 ms on,
    // finds the crossfade gone on from where it stood.
    clock.advance(40);
    EXPECT_GT(engine.position(one.streams.channel()), heard);
    EXPECT_NEAR(context.automix.mixProgress, progress + 40, 2);
}

// Muting moves the master knob to full travel, which gives volume 0, and remembers the old offset.
// Unmuting puts the knob back at a quarter, which gives 0.75.
TEST_F(Mixer, MasterMuteKeepsTheKnobForUnmute) {
    Slider& master = context.mixer.master;
    master.place(master.travel() / 4, Settle::Snap);
    mixer::setMasterLevel(context);
    EXPECT_FLOAT_EQ(engine.volume(), 0.75f);
    mixer::toggleMasterMute(context);
    EXPECT_EQ(master.offset, master.travel());
    EXPECT_EQ(engine.volume(), 0.0f);
    mixer::toggleMasterMute(context);
    EXPECT_EQ(master.offset, master.travel() / 4);
    EXPECT_FLOAT_EQ(engine.volume(), 0.75f);
}

} // namespace
