// A window that is still settling (a view switch, an edge drag, the first seconds after start)
// never stops the music: the transport and the automix do not look at the window's layout.

#include "automix/AutomixHarness.h"
#include "automix/MixLevels.h"

#include <gtest/gtest.h>

using namespace corvala;

namespace {

TEST(UnsettledWindow, DecksPlayPauseResumeAndMixWhileTheLayoutSettles) {
    corvala::testing::AutomixHarness run;
    run.makeCueList({12, 20});
    run.setSlideSeconds(3);
    run.startUp();
    run.context.layoutSettled = false; // and it stays so for the whole test
    run.context.startupComplete = false;
    run.recordMaster();
    deck::DeckState& one = run.context.deck(1);
    deck::DeckState& two = run.context.deck(2);

    run.playDeck1();
    EXPECT_EQ(one.transport, deck::Transport::Playing) << "Play is not ignored";
    run.clock.advance(1000);
    deck::pauseDeck(run.context, one);
    EXPECT_EQ(one.transport, deck::Transport::Paused);
    deck::resumeDeck(run.context, one);
    EXPECT_EQ(one.transport, deck::Transport::Playing) << "Resume is not refused";

    run.advanceUntilMixes(1, 20000);
    ASSERT_EQ(run.finishedMixes(), 1u);
    EXPECT_EQ(two.transport, deck::Transport::Playing) << "the incoming deck came in";
    EXPECT_NEAR(run.volumeOf(two), 1.0f, 0.01f);
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    run.clock.advance(2000);
    // No dead air (no 10 ms under -40 dBFS) from the first second to the end.
    EXPECT_LE(corvala::testing::levels::longestQuietRun(run.master, 44100, 0.01), 2);
}

} // namespace
