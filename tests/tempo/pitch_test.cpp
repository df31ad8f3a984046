// A deck's pitch on the manual clock: the cursor's frequency, tip and label, the engine's
// channel at that frequency at once (the deck's time runs faster or slower), the ends of the
// travel, the reset, and the tempo cursor's percent.

#include "deck/DeckOperations.h"
#include "support/AppHarness.h"
#include "tempo/Pitch.h"

#include <gtest/gtest.h>

using namespace corvala;
namespace fixtures = corvala::testing;

namespace {

class Pitch : public ::testing::Test, protected fixtures::AppHarness {
  protected:
    Pitch() {
        const std::string song = fixtures::writeSine(
            dir, "song.wav", fixtures::FixtureFormat::Wav16, 44100, 2, 44100 * 60);
        deck::loadDeckEntry(context, deck, fixtures::cueEntry(song, "Song", "01:00.000"));
        deck::playDeck(context, deck);
        clock.advance(700);
    }
    float frequency() {
        return engine.attribute(deck.streams.channel(), audio::Attribute::Frequency).value_or(0);
    }
    // Seconds of the track that pass in one second of the clock.
    double speed() {
        const double before = deck.timeSec;
        clock.advance(1000);
        return deck.timeSec - before;
    }
    deck::DeckState& deck = context.deck(1);
    tempo::DeckPitch& pitch = context.tempoState.pitchOf(deck);
};

} // namespace

TEST_F(Pitch, TheCursorSetsTheFrequencyAtOnceWithItsTexts) {
    struct Case {
        int dragTo, position, hz;
        const char* tip;
        const char* label;
        int platter;
    };
    const Case cases[] = {
        {1, 0, 54100, "54100 Htz: +100 %", "+100", 0},
        {57, 57, 44100, "44100 Htz: +0 %", "+0", 125},
        {113, 114, 34100, "34100 Htz: -100 %", "-100", 250},
        {86, 86, 39012, "39012 Htz: -51 %", "-51", 189},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragTo);
        tempo::movePitch(context, pitch, deck, c.dragTo);
        EXPECT_EQ(pitch.pitchPos, c.position);
        EXPECT_EQ(pitch.pitchTip, c.tip);
        EXPECT_EQ(deck.freqText, c.tip);
        EXPECT_EQ(pitch.pitchLabel, c.label);
        EXPECT_EQ(pitch.platterPitch, c.platter);
        EXPECT_FLOAT_EQ(frequency(), float(c.hz));
        EXPECT_NEAR(speed(), c.hz / 44100.0, 0.05);
    }

    tempo::resetPitch(context, pitch, deck);
    EXPECT_EQ(pitch.pitchPos, 57);
    EXPECT_EQ(pitch.pitchTip, "Pich 44100 Htz");
    EXPECT_EQ(pitch.pitchLabel, "000");
    EXPECT_NEAR(speed(), 1.0, 0.05);

    // Play opens the channel anew at its native rate: the cursor goes back with it.
    tempo::movePitch(context, pitch, deck, 0);
    deck::stopDeck(context, deck);
    deck::playDeck(context, deck);
    EXPECT_EQ(pitch.pitchPos, 57);
    EXPECT_EQ(pitch.platterPitch, 125);
    EXPECT_FLOAT_EQ(frequency(), 44100);
}

TEST_F(Pitch, TheTempoCursorReadsAsAPercent) {
    const std::pair<int, int> cases[] = {{0, 100}, {66, 1}, {67, 0}, {68, 0}, {69, -4}, {97, -50}};
    for (const auto& [position, percent] : cases)
        EXPECT_EQ(tempo::tempoPercentAt(position), percent) << position;
}
