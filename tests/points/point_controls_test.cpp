// The points on a loaded deck, on the virtual clock: typed and stepped points, catching, going
// to the loop begin, the loop switch handing the loop to the engine, waveform clicks, and the
// mix point moving the automix's trigger.

#include "audio/AudioEngine.h"
#include "deck/DeckOperations.h"
#include "points/LoopControls.h"
#include "points/PointTime.h"
#include "points/TypedPoints.h"
#include "points/WaveformClick.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace corvala;
using deck::DeckState;
using points::Point;
using points::TimeFields;

namespace {

constexpr int kRate = 44100;

// Each test gets a fresh harness, so decks start empty and on the virtual clock at its start.
class DeckPoints : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    // Writes a stereo sine at 440 × `number` Hz and loads it without playing it. Loading the same
    // deck number again replaces its track in place. The cue entry always states 20 s, whatever
    // `seconds` is.
    DeckState& load(int number = 1, int seconds = 20) {
        const auto path = corvala::testing::writeSine(
            dir, "song" + std::to_string(number) + ".wav", corvala::testing::FixtureFormat::Wav16,
            kRate, 2, std::int64_t{kRate} * seconds, 440.0 * number);
        DeckState& deck = context.deck(number);
        deck::loadDeckEntry(context, deck, corvala::testing::cueEntry(path, "Song", "00:20.000"));
        return deck;
    }
    // Reads the engine's byte position on the deck's channel and converts it to seconds. This
    // needs an open channel.
    double positionSec(const DeckState& deck) {
        const auto channel = deck.streams.channel();
        return engine.bytesToSeconds(channel, engine.position(channel));
    }
};

// Fields are minutes, seconds and milliseconds. A valid time is rewritten zero-padded, for example
// {"0","75","5"} is kept as {"00","15","005"} and sets 15005 ms. A time past the track end is
// still taken (120000). Malformed fields stay as typed and change nothing.
TEST_F(DeckPoints, TypedPointsSetTheirTimeOrNothing) {
    struct Case {
        const char* name;
        Point point;
        TimeFields typed;
        TimeFields kept;
        std::int32_t ms; // -1: the point stays as it was
    };
    const Case cases[] = {
        {"loop begin", Point::LoopBegin, {"0", "75", "5"}, {"00", "15", "005"}, 15005},
        {"loop end", Point::LoopEnd, {"0", "17", "25"}, {"00", "17", "025"}, 17025},
        {"mix", Point::Mix, {"0", "12", "500"}, {"00", "12", "500"}, 12500},
        {"beyond the track", Point::LoopEnd, {"2", "0", "0"}, {"02", "00", "000"}, 120000},
        {"malformed", Point::LoopBegin, {"0", "x", "0"}, {"0", "x", "0"}, -1},
        {"malformed mix", Point::Mix, {"", "10", "0"}, {"", "10", "0"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeckState& deck = load();
        ASSERT_EQ(deck.lengthMs, 20000);
        // Holds the three points before the change, so a rejected time can be checked to leave its
        // point exactly as it was.
        const std::int32_t before[] = {deck.loopStartMs, deck.loopEndMs, deck.mixOutMs};
        points::fieldsOf(deck, c.point) = c.typed;
        points::applyTypedPoint(context, deck, c.point);
        EXPECT_EQ(points::fieldsOf(deck, c.point), c.kept);
        const std::int32_t after = c.point == Point::LoopBegin ? deck.loopStartMs
                                   : c.point == Point::LoopEnd ? deck.loopEndMs
                                                               : deck.mixOutMs;
        const std::int32_t was = before[c.point == Point::LoopBegin ? 0
                                        : c.point == Point::LoopEnd ? 1
                                                                    : 2];
        EXPECT_EQ(after, c.ms < 0 ? was : c.ms);
        if (c.ms < 0) {
            EXPECT_EQ(deck.streams.channel(), 0u) << "nothing opened for a malformed time";
            continue;
        }
        // Setting a valid point opens the channel paused. The point's fraction is its time over
        // the 20000 ms length, so 120000 gives 6.0.
        EXPECT_NE(deck.streams.channel(), 0u) << "opened paused to hold the point";
        EXPECT_TRUE(deck.pauseIndicator());
        const float fraction = c.point == Point::LoopBegin ? deck.loopStartFraction
                               : c.point == Point::LoopEnd ? deck.loopEndFraction
                                                           : deck.mixOutFraction;
        EXPECT_FLOAT_EQ(fraction, float(c.ms) / 20000.0f);
        if (c.point == Point::Mix) {
            EXPECT_EQ(deck.mixLabel, points::mixLabelText(c.ms));
        }
        // Stops the deck so the next case's `load()` starts from a closed channel.
        deck::stopDeck(context, deck);
    }
}

// The typed play position seeks a paused deck: 5.25 s, and a fraction of 5250/20000. Once the deck
// is playing, neither applying nor nudging the play point may move it back.
TEST_F(DeckPoints, ThePlayPositionIsTypedOnlyWhileNoDeckSounds) {
    DeckState& deck = load();
    deck.cueEdits = {"0", "5", "250"};
    points::applyTypedPoint(context, deck, Point::Play);
    EXPECT_NEAR(positionSec(deck), 5.25, 0.001);
    EXPECT_FLOAT_EQ(deck.positionFraction, 5250.0f / 20000.0f);

    deck::resumeDeck(context, deck);
    clock.advance(500);
    const double playing = positionSec(deck);
    deck.cueEdits = {"00", "01", "000"};
    points::applyTypedPoint(context, deck, Point::Play);
    points::nudgePoint(context, deck, Point::Play, points::Direction::Up);
    EXPECT_GE(positionSec(deck), playing) << "the typed position must not move a playing deck";
}

// Stepping up from 9.999 s carries into the seconds field, gives {"00","10","000"} and applies
// 10000 ms at once. Stepping down gives 9999.
TEST_F(DeckPoints, ArrowsStepThePointAndApplyIt) {
    DeckState& deck = load();
    deck.loopEndEdits = {"00", "09", "999"};
    points::nudgePoint(context, deck, Point::LoopEnd, points::Direction::Up);
    EXPECT_EQ(deck.loopEndEdits, (TimeFields{"00", "10", "000"}));
    EXPECT_EQ(deck.loopEndMs, 10000);
    EXPECT_EQ(deck.loopEndLabel, "00:10:000:end loop");
    points::nudgePoint(context, deck, Point::LoopEnd, points::Direction::Down);
    EXPECT_EQ(deck.loopEndMs, 9999);
}

// Without a channel, catching and going to the loop begin do nothing and open nothing. Caught
// times land within 60 ms of the clock, and the edits, label and readout all come from the point
// helpers.
TEST_F(DeckPoints, CatchAndGoToNeedAChannel) {
    DeckState& deck = load();
    points::catchLoopBegin(context, deck);
    points::goToLoopBegin(context, deck);
    EXPECT_EQ(deck.loopStartMs, 0);
    EXPECT_EQ(deck.streams.channel(), 0u);

    deck::playDeck(context, deck);
    clock.advance(2000);
    points::catchLoopBegin(context, deck);
    const std::int32_t begin = deck.loopStartMs;
    EXPECT_NEAR(begin, 2000, 60);
    EXPECT_EQ(deck.loopStartEdits, points::pointTimeTexts(begin));
    EXPECT_EQ(deck.loopStartLabel, points::loopBeginLabelText(begin));
    EXPECT_EQ(deck.loopReadout, points::loopReadoutText(begin));
    clock.advance(1000);
    points::catchLoopEnd(context, deck);
    EXPECT_NEAR(deck.loopEndMs - begin, 1000, 60);
    EXPECT_EQ(deck.loopReadout, points::loopReadoutText(deck.loopEndMs));

    // Going to the loop begin seeks the channel to that time and sets the position fraction to
    // match. The heartbeat keeps beating afterwards.
    clock.advance(1000);
    points::goToLoopBegin(context, deck);
    EXPECT_NEAR(positionSec(deck), begin / 1000.0, 0.001);
    EXPECT_FLOAT_EQ(deck.positionFraction, deck.loopStartFraction);
    clock.advance(200);
    EXPECT_TRUE(context.heartbeat.isBeating()) << "the tick runs again after the jump";
}

// Switching the loop on sets the heartbeat period to 10 ms and switching it off sets 50 ms. For 4
// s the position must stay between 0.99 and 1.51 s, with no tick running.
TEST_F(DeckPoints, TheLoopSwitchHandsTheLoopToTheEngine) {
    DeckState& deck = load();
    points::LoopTiming timing;
    deck.loopStartEdits = {"00", "01", "000"};
    deck.loopEndEdits = {"00", "01", "500"};
    points::applyTypedPoint(context, deck, Point::LoopBegin);
    points::applyTypedPoint(context, deck, Point::LoopEnd);
    deck::resumeDeck(context, deck);
    // With the heartbeat stopped no tick can jump back: only the engine's loop can hold the deck.
    context.heartbeat.stop();
    points::toggleLoop(timing, deck);
    EXPECT_TRUE(deck.loopOn);
    EXPECT_EQ(timing.heartbeatMs, 10);
    clock.advance(1100); // into the loop
    for (int step = 0; step < 40; ++step) {
        clock.advance(100);
        const double at = positionSec(deck);
        ASSERT_GE(at, 0.99);
        ASSERT_LE(at, 1.51) << "the engine loops the channel on the loop end";
    }
    points::toggleLoop(timing, deck);
    EXPECT_FALSE(deck.loopOn);
    EXPECT_EQ(timing.heartbeatMs, 50);
    clock.advance(1000);
    EXPECT_GT(positionSec(deck), 1.5) << "switched off, the deck plays on past the loop end";
}

// Reloading the deck clears the loop points, their edits, labels and readout.
TEST_F(DeckPoints, ANewTrackStartsWithoutTheOldLoop) {
    DeckState& deck = load();
    deck.loopStartEdits = {"00", "01", "000"};
    deck.loopEndEdits = {"00", "01", "500"};
    points::applyTypedPoint(context, deck, Point::LoopBegin);
    points::applyTypedPoint(context, deck, Point::LoopEnd);
    ASSERT_EQ(deck.loopEndMs, 1500);
    ASSERT_FALSE(deck.loopEndLabel.empty());

    load();
    EXPECT_EQ(deck.loopStartMs, 0);
    EXPECT_EQ(deck.loopEndMs, 0);
    EXPECT_EQ(deck.loopEndEdits, (std::array<std::string, 3>{"00", "00", "000"}));
    EXPECT_TRUE(deck.loopStartLabel.empty() && deck.loopEndLabel.empty() &&
                deck.loopReadout.empty());
}

// With no loop end set, the switch leaves playback going: after 3 s the deck is past 2.9 s.
TEST_F(DeckPoints, WithoutALoopEndTheSwitchLeavesPlaybackAlone) {
    DeckState& deck = load();
    points::LoopTiming timing;
    deck::playDeck(context, deck);
    points::toggleLoop(timing, deck);
    clock.advance(3000);
    EXPECT_GT(positionSec(deck), 2.9);
}

// With the Loop target, a left click at 0.25 sets the loop begin at 5000 ms and opens the channel.
// With the Play target, a right click at 0.6 sets the mix point at 12000 ms, and a left click sets
// only the play position, leaving the mix point alone.
TEST_F(DeckPoints, AWaveformClickSetsThePointsItReaches) {
    DeckState& deck = load();
    points::chooseClickTarget(deck, deck::ClickTarget::Loop);
    auto set = points::setPointFromWaveform(context, deck, {0.25f, points::MouseButton::Left});
    EXPECT_TRUE(set.loopBegin);
    EXPECT_NE(deck.streams.channel(), 0u);
    EXPECT_EQ(deck.loopStartMs, 5000);
    EXPECT_FLOAT_EQ(deck.loopStartFraction, 0.25f);
    EXPECT_EQ(deck.loopStartEdits, (TimeFields{"00", "05", "000"}));
    EXPECT_EQ(deck.loopStartLabel, "in loop:00:05:000");

    points::chooseClickTarget(deck, deck::ClickTarget::Play);
    set = points::setPointFromWaveform(context, deck, {0.6f, points::MouseButton::Right});
    EXPECT_TRUE(set.mix);
    EXPECT_EQ(deck.mixOutMs, 12000);
    EXPECT_EQ(deck.mixEdits, (TimeFields{"00", "12", "000"}));
    EXPECT_EQ(deck.mixLabel, "mix:00:12.000");

    set = points::setPointFromWaveform(context, deck, {0.5f, points::MouseButton::Left});
    EXPECT_TRUE(set.play);
    EXPECT_FLOAT_EQ(deck.positionFraction, 0.5f);
    EXPECT_EQ(deck.mixOutMs, 12000);
}

// Two cue entries give the automix something to mix towards. Moving the mix point to 2000 ms must
// start the mix no sooner than 2000 ms and no later than 2100 ms after resuming. Nothing may start
// by 1800 ms.
TEST_F(DeckPoints, MovingTheMixPointMovesTheAutomixTrigger) {
    DeckState& one = load(1, 20);
    load(2, 20);
    context.cue.list.entries.resize(2);
    std::int64_t mixStartedMs = -1;
    context.automix.onMixStarted = [&](int) { mixStartedMs = clock.nowMs(); };
    one.mixEdits = {"00", "02", "000"};
    points::applyTypedPoint(context, one, Point::Mix);
    EXPECT_EQ(one.mixOutMs, 2000);
    const std::int64_t startedAt = clock.nowMs();
    deck::resumeDeck(context, one);
    clock.advance(1800);
    EXPECT_EQ(mixStartedMs, -1);
    clock.advance(400);
    EXPECT_GE(mixStartedMs - startedAt, 2000);
    EXPECT_LE(mixStartedMs - startedAt, 2100);
}

} // namespace
