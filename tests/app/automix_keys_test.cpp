// The automix driven by its function keys on the virtual clock: F3 asks for a mix (and is
// refused without two songs), F4 pauses the ramp and resumes it from the same progress.

#include "app/FunctionKeys.h"
#include "automix/AutomixHarness.h"
#include "mixer/DeckVolume.h"

#include <gtest/gtest.h>

#include <Qt>

using namespace corvala;
using automix::MixDirection;

namespace {

class AutomixKeys : public ::testing::Test, protected corvala::testing::AutomixHarness {
  protected:
    // Puts deck `number`'s fader at its full travel, then calls applyDeckVolume so the deck's
    // volume is worked out again from the new offset.
    void faderToBottom(int number) {
        mixer::Slider& fader = context.mixer.deck(number).fader;
        fader.offset = fader.travel();
        mixer::applyDeckVolume(context, context.deck(number));
    }
};

// Each case must give exactly the one expected message and leave the automix's direction and its
// three flags as a fresh harness has them.
TEST(AutomixRuns, ManualRequestsAreRefusedWithoutTwoSongsAndChangeNothing) {
    struct Case {
        int loadedDecks;
        int entries;
        std::string message;
    };
    const Case cases[] = {
        {0, 2, "No song loaded in player 1 to mix..."},
        {1, 2, "No song loaded in player 2 to mix..."},
        {2, 1, "You must have minimum 2 songs in cue list to mix..."},
    };
    // A new harness for each case, so decks loaded in an earlier case cannot count in a later one.
    for (const auto& c : cases) {
        corvala::testing::AutomixHarness run;
        run.makeCueList({20, 20});
        auto& cue = run.context.cue;
        // loadDeck takes the selected cue row, so row 1 goes to deck 1 and row 2 to deck 2.
        cue.selectedCueRow = 1;
        if (c.loadedDecks >= 1) deck::loadDeck(run.context, run.context.deck(1));
        cue.selectedCueRow = 2;
        if (c.loadedDecks >= 2) deck::loadDeck(run.context, run.context.deck(2));
        // The list is cut only after loading, so the third case has both decks loaded and one
        // entry.
        run.context.cue.list.entries.resize(std::size_t(c.entries));
        // Only what F3 says is compared, not what loading said.
        run.messages.clear();
        app::handleFunctionKey(run.context, Qt::Key_F3);
        EXPECT_EQ(run.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(run.context.automix.mixDirection, MixDirection::ToDeck1);
        EXPECT_FALSE(run.context.automix.mixRunning);
        EXPECT_FALSE(run.context.automix.requestBusy);
        EXPECT_FALSE(run.context.automix.mixInProgress);
    }
}

// The slide is 4000 ms: 1000 ms of ramp, a 3000 ms pause, then the remaining 3000 ms, so the mix
// spans 7000 ms.
TEST_F(AutomixKeys, F4TwicePausesTheRampAndResumesItFromTheSameProgress) {
    makeCueList({30, 30});
    setSlideSeconds(4);
    startUp();
    playDeck1();
    faderToBottom(2);
    clock.advance(2000);
    app::handleFunctionKey(context, Qt::Key_F3);
    ASSERT_EQ(mixes.size(), 1u);
    clock.advance(1000);
    deck::DeckState& two = context.deck(2);
    app::handleFunctionKey(context, Qt::Key_F4);
    EXPECT_TRUE(context.automix.mixPaused);
    EXPECT_FALSE(context.automix.mixInProgress);
    // The progress at the pause, which must not move during the next 3000 ms.
    const int progress = context.automix.mixProgress;
    clock.advance(10);
    const float level = volumeOf(two);
    // A quarter of the way through the ramp, deck 2 is at about 0.25.
    EXPECT_NEAR(level, 0.25, 0.01);
    clock.advance(2990);
    EXPECT_EQ(context.automix.mixProgress, progress);
    EXPECT_EQ(volumeOf(two), level);
    // The pause holds only the ramp: deck 1 keeps playing.
    EXPECT_EQ(engine.isActive(context.deck(1).streams.channel()), audio::Activity::Playing);

    context.automix.requestBusy = true; // a request being handled holds both keys off
    app::handleFunctionKey(context, Qt::Key_F4);
    app::handleFunctionKey(context, Qt::Key_F3);
    EXPECT_TRUE(context.automix.mixPaused);
    // F3 while busy started no second mix.
    EXPECT_EQ(mixes.size(), 1u);
    context.automix.requestBusy = false;

    app::handleFunctionKey(context, Qt::Key_F4);
    EXPECT_TRUE(context.automix.mixInProgress);
    // With progress 1000, this is 2999 ms, one short of the end, so the mix is still running; 2 ms
    // more passes it.
    clock.advance(4000 - progress - 1);
    EXPECT_TRUE(context.automix.mixRunning);
    clock.advance(2);
    EXPECT_FALSE(context.automix.mixRunning);
    // 4000 ms of ramp plus the 3000 ms pause.
    EXPECT_EQ(mixes[0].finishMs - mixes[0].startMs, 7000);
}

} // namespace
