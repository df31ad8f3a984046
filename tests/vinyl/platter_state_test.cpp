// The platter's start control following the deck's transport, the needle held on a playing
// record, the platter pitch bar in step with the pitch slider and the time under a resting
// pointer: the program's logic on the virtual clock.

#include "deck/DeckButtons.h"
#include "deck/DeckOperations.h"
#include "support/AppHarness.h"
#include "tempo/Pitch.h"
#include "vinyl/PitchBar.h"
#include "vinyl/Platter.h"
#include "vinyl/Scratch.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvala;
namespace fixtures = corvala::testing;

namespace {

constexpr float kAnyArm = -1; // a state that leaves the arm where it was or moves it on

class PlatterState : public ::testing::Test, protected fixtures::AppHarness {
  protected:
    PlatterState() {
        song = fixtures::writeSine(dir, "song.wav", fixtures::FixtureFormat::Wav16, 44100, 2,
                                   std::int64_t{44100} * 200);
        deck::loadDeckEntry(context, deck, fixtures::cueEntry(song, "Song", "03:20.000"));
        context.vinyl.platterShown = true;
    }
    vinyl::VinylDeck turntable() { return context.turntableOf(deck); }
    vinyl::DeckVinyl& vinyl() { return context.vinyl.of(deck); }
    tempo::DeckPitch& pitch() { return context.tempoState.pitchOf(deck); }
    float frequency() {
        return engine.attribute(deck.streams.channel(), audio::Attribute::Frequency).value_or(0);
    }
    bool playing() { return deck.transport == deck::Transport::Playing; }

    std::string song;
    deck::DeckState& deck = context.deck(1);
};

TEST_F(PlatterState, TheStartControlShowsWhatTheTransportDid) {
    struct Step {
        const char* what;
        std::function<void()> act;
        int state;
        const char* caption;
        float arm;
        bool turning;
    };
    const auto pitchBarPress = [&] {
        vinyl::pressPitchBar(turntable());
        vinyl::movePitchBar(turntable(), 100);
        vinyl::releasePitchBar(turntable());
    };
    const std::vector<Step> steps{
        {"loaded",
         [&] { deck::loadDeckEntry(context, deck, fixtures::cueEntry(song, "Song", "03:20.000")); },
         4, "start", vinyl::kArmAtRest, false},
        {"a pitch press opens the deck paused", pitchBarPress, 2, "start", vinyl::kArmAtStart,
         false},
        {"resumed", [&] { deck::pressPlayPauseToggle(context, deck); }, 3, "pause", kAnyArm, true},
        {"paused", [&] { deck::pressPlayPauseToggle(context, deck); }, 1, "start", kAnyArm, false},
        {"stopped", [&] { deck::pressStop(context, deck); }, 4, "start", vinyl::kArmAtRest, false},
        {"played", [&] { deck::pressBigPlay(context, deck); }, 0, "pause", vinyl::kArmAtStart,
         true},
        {"stopped while playing", [&] { deck::stopDeck(context, deck); }, 4, "start",
         vinyl::kArmAtRest, false},
        {"stopped while the platter starts",
         [&] {
             vinyl::platterStartStop(turntable());
             clock.advance(50);
             deck::pressStop(context, deck);
         },
         4, "start", vinyl::kArmAtRest, false},
        {"opened paused for a mix", [&] { deck::prepareDeck(context, deck); }, 2, "start",
         vinyl::kArmAtStart, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        vinyl().platterAngle = 45;
        vinyl().armAngle = 330;
        step.act();
        clock.advance(100);
        EXPECT_EQ(vinyl().platterState, step.state);
        EXPECT_EQ(vinyl().startCaption, step.caption);
        // A turning record's arm follows the play position, a few seconds into the track.
        if (step.arm != kAnyArm) {
            EXPECT_NEAR(vinyl().armAngle, step.arm, 0.1);
        }
        EXPECT_EQ(vinyl().rotationTimer->isActive(), step.turning);
        if (step.state == 4) {
            EXPECT_FLOAT_EQ(vinyl().platterAngle, 0);
            EXPECT_FALSE(vinyl().rampTimer->isActive());
        }
    }
}

TEST_F(PlatterState, ASeekPutsTheArmOverItsGroove) {
    deck::prepareDeck(context, deck);
    EXPECT_FLOAT_EQ(vinyl().armAngle, vinyl::kArmAtStart);
    deck::releasePositionMarker(context, deck, 0.5f);
    EXPECT_FLOAT_EQ(vinyl().armAngle, 327);
    deck.cueEdits = {"03", "20", "000"}; // the end: typed into the time edits
    deck::seekToTypedTime(context, deck);
    EXPECT_FLOAT_EQ(vinyl().armAngle, 312);
}

// The platter view opened on a deck that played and paused while the view was hidden, so no turn
// of the record moved the arm: it stands over the paused position's groove at once. A stopped
// deck's arm stays at rest.
TEST_F(PlatterState, TheViewOpensWithTheArmOverWhereTheDeckStands) {
    context.vinyl.platterShown = false;
    deck::playDeck(context, deck);
    clock.advance(100000); // half of the track
    deck::pauseDeck(context, deck);
    ASSERT_NEAR(deck.positionFraction, 0.5, 0.01);
    EXPECT_FLOAT_EQ(vinyl().armAngle, vinyl::kArmAtStart); // as the play left it
    context.vinyl.platterShown = true;
    vinyl::platterViewShown(turntable());
    EXPECT_NEAR(vinyl().armAngle, 327, 0.3);
    EXPECT_TRUE(vinyl().redrawWanted);

    deck::stopDeck(context, deck);
    context.vinyl.platterShown = false;
    context.vinyl.platterShown = true;
    vinyl::platterViewShown(turntable());
    EXPECT_FLOAT_EQ(vinyl().armAngle, vinyl::kArmAtRest);
}

TEST_F(PlatterState, ANeedleHeldOnAPlayingRecordPausesItUntilLifted) {
    deck::playDeck(context, deck);
    clock.advance(500);
    vinyl::needleDrop(turntable(), 97, vinyl::NeedleButton::Left);
    clock.advance(vinyl::kNeedleHoldMs - 1);
    EXPECT_TRUE(playing());
    clock.advance(1);
    EXPECT_EQ(deck.transport, deck::Transport::Paused);
    EXPECT_EQ(vinyl().platterState, 1);
    vinyl::needleLifted(turntable());
    EXPECT_TRUE(playing());
    EXPECT_EQ(vinyl().platterState, 3);
    EXPECT_EQ(vinyl().startCaption, "pause");

    // A quick drop only seeks; a drop on a paused record never resumes it.
    vinyl::needleDrop(turntable(), 97, vinyl::NeedleButton::Left);
    clock.advance(50);
    vinyl::needleLifted(turntable());
    clock.advance(500);
    EXPECT_TRUE(playing());
    deck::pauseDeck(context, deck);
    vinyl::needleDrop(turntable(), 97, vinyl::NeedleButton::Left);
    clock.advance(500);
    vinyl::needleLifted(turntable());
    EXPECT_EQ(deck.transport, deck::Transport::Paused);
    EXPECT_EQ(vinyl().platterState, 1);
}

TEST_F(PlatterState, ThePitchBarMovesTheSliderAndItsResetIsTheSlidersReset) {
    deck::playDeck(context, deck);
    vinyl::pressPitchBar(turntable());
    vinyl::movePitchBar(turntable(), 0);
    EXPECT_EQ(pitch().pitchPos, 0);
    EXPECT_FLOAT_EQ(frequency(), 54100);
    EXPECT_FALSE(vinyl::pitchLampLit(turntable()));
    // The slider takes the pitch back; a bar change it caused does not feed back.
    tempo::movePitch(context, pitch(), deck, 114);
    EXPECT_EQ(pitch().platterPitch, 250);
    vinyl::movePitchBar(turntable(), 0);
    EXPECT_EQ(pitch().pitchPos, 114);
    EXPECT_FLOAT_EQ(frequency(), 34100);

    tempo::resetPitch(context, pitch(), deck);
    const tempo::DeckPitch bySlider = pitch();
    const std::string sliderText = deck.freqText;
    const float sliderHz = frequency();
    vinyl::pressPitchBar(turntable());
    vinyl::movePitchBar(turntable(), 30);
    vinyl::resetPitchBar(turntable());
    EXPECT_EQ(pitch().pitchPos, bySlider.pitchPos);
    EXPECT_EQ(pitch().platterPitch, bySlider.platterPitch);
    EXPECT_EQ(pitch().pitchFromSlider, bySlider.pitchFromSlider);
    EXPECT_EQ(pitch().pitchLabel, bySlider.pitchLabel);
    EXPECT_EQ(pitch().pitchTip, bySlider.pitchTip);
    EXPECT_EQ(deck.freqText, sliderText);
    EXPECT_FLOAT_EQ(frequency(), sliderHz);
    EXPECT_TRUE(vinyl::pitchLampLit(turntable()));
}

TEST_F(PlatterState, APointerRestingOnTheRecordShowsTheTimeOfItsGroove) {
    struct Case {
        double radius;
        const char* shown; // empty: nothing
    };
    // 97 is half way into a 200-second track; the lead-in (0 s) and the label (the full
    // length) lie outside the track, as does anything off the record.
    for (const Case c : {Case{97, "01:40.000"}, Case{96.6, "01:40.000"}, Case{154, ""},
                         Case{160, ""}, Case{40, ""}, Case{20, ""}, Case{169, ""}}) {
        SCOPED_TRACE(c.radius);
        EXPECT_EQ(vinyl::platterHoverText(context.vinyl, deck, c.radius).value_or(""), c.shown);
    }
    context.vinyl.of(context.deck(2)).scratchEnabled = true; // a hand may be on either platter
    EXPECT_FALSE(vinyl::platterHoverText(context.vinyl, deck, 97));
}

} // namespace
