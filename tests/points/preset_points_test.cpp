// Applying a position preset to a deck: the four groups are filled from the preset and applied
// by the typed-point rules, and saving reads the groups as they stand.

#include "deck/DeckButtons.h"
#include "deck/DeckOperations.h"
#include "points/LoopControls.h"
#include "points/PresetPoints.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace corvala;
using points::PointFields;
using points::PositionPreset;
using points::TimeFields;

namespace {

class PresetPoints : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    deck::DeckState& load(int number) {
        const auto path = corvala::testing::writeSine(dir, "song" + std::to_string(number) + ".wav",
                                                      corvala::testing::FixtureFormat::Wav16, 44100,
                                                      2, 20 * 44100);
        deck::DeckState& deck = context.deck(number);
        deck::loadDeckEntry(context, deck, corvala::testing::cueEntry(path, "Song", "00:20.000"));
        return deck;
    }
    double positionSec(const deck::DeckState& deck) {
        const auto channel = deck.streams.channel();
        return engine.bytesToSeconds(channel, engine.position(channel));
    }
};

TEST_F(PresetPoints, AClosedDeckOpensAndTakesAllFourPoints) {
    deck::DeckState& deck = load(1);
    ASSERT_EQ(deck.streams.channel(), 0u);
    points::applyPositionPreset(
        context, deck, {deck.filePath, "Drop", "00:12.500;00:15.000;00:05.000;00:08.250;"});
    EXPECT_NEAR(positionSec(deck), 12.5, 0.001);
    EXPECT_EQ(deck.mixOutMs, 15000) << "opening the deck must not override the preset's mix";
    EXPECT_EQ(deck.mixEdits, (TimeFields{"00", "15", "000"}));
    EXPECT_EQ(deck.loopStartMs, 5000);
    EXPECT_EQ(deck.loopEndMs, 8250);
    EXPECT_EQ(points::pointsText(points::deckPointFields(deck)),
              "00:12.500;00:15.000;00:05.000;00:08.250;");
}

TEST_F(PresetPoints, BadGroupsAndASoundingDeckLeaveTheirPointsAlone) {
    deck::DeckState& other = load(2);
    deck::playDeck(context, other);
    clock.advance(200);
    deck::DeckState& deck = load(1);
    deck::prepareDeck(context, deck);
    const std::int32_t mixOutMs = deck.mixOutMs;
    points::applyPositionPreset(context, deck,
                                {deck.filePath, "Odd", "00:09.000;xx:yy.zzz;00:02.000;00:04.000;"});
    EXPECT_NEAR(positionSec(deck), 0.0, 0.001) << "the play position waits while a deck sounds";
    EXPECT_EQ(deck.mixOutMs, mixOutMs);
    EXPECT_EQ(deck.loopStartMs, 2000);
    EXPECT_EQ(deck.loopEndMs, 4000);
}

// A preset on a stopped deck with its loop switched on, then the deck's key starts it: the deck
// plays from the preset's position inside its loop and wraps there, the loop kept as the fields
// and the switch show it.
TEST_F(PresetPoints, AStoppedDecksPresetKeepsItsLoopOnPlay) {
    deck::DeckState& deck = load(1);
    points::toggleLoop(context.loopTiming, deck);
    ASSERT_TRUE(deck.loopOn);
    points::applyPositionPreset(
        context, deck, {deck.filePath, "Loop", "00:06.000;00:15.000;00:05.000;00:08.000;"});
    deck::toggleTransport(context, deck);
    EXPECT_EQ(deck.transport, deck::Transport::Playing);
    for (int step = 0; step < 16; ++step) {
        clock.advance(500);
        const double at = positionSec(deck);
        EXPECT_GE(at, 5.0 - 0.05) << step;
        EXPECT_LE(at, 8.0 + 0.15) << step;
    }
    EXPECT_EQ(deck.loopStartMs, 5000);
    EXPECT_EQ(deck.loopEndMs, 8000);
}

} // namespace
