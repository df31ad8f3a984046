// A window that is still settling (a view switch, an edge drag, the first seconds after start)
// never stops the music: the transport and the automix do not look at the window's layout.

#include "automix/AutomixHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvala;

namespace {

// The longest run of 10 ms windows of `mono`, from `from` on, quieter than -40 dBFS.
int longestSilenceMs(const std::vector<float>& mono, std::size_t from) {
    constexpr std::size_t kWindow = 441;
    int run = 0, longest = 0;
    for (std::size_t start = from; start + kWindow <= mono.size(); start += kWindow) {
        double sum = 0;
        for (std::size_t i = start; i < start + kWindow; ++i)
            sum += double(mono[i]) * mono[i];
        run = std::sqrt(sum / kWindow) < 0.01 ? run + 10 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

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
    EXPECT_LE(longestSilenceMs(run.master, 4410), 20) << "no dead air from play to the end";
}

} // namespace
