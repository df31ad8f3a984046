// Moving a deck's mix point moves the moment the automix starts the next song.

#include "automix/AutomixHarness.h"
#include "points/PointSetting.h"

#include <gtest/gtest.h>

using namespace corvala;
namespace fixtures = corvala::testing;

namespace {

class MixPoint : public ::testing::Test, protected fixtures::AutomixHarness {};

TEST_F(MixPoint, TheAutomixStartsAtTheMixPointSetByHand) {
    makeCueList({20, 20});
    setSlideSeconds(4); // the mix-out point lands at 13 s
    startUp();
    playDeck1(); // Play places the mix point anew: the hand comes after
    clock.advance(2000);
    points::setPointMs(context.deck(1), points::Point::Mix, 9000);
    while (mixes.empty() && clock.nowMs() < 20000)
        clock.advance(10);
    ASSERT_EQ(mixes.size(), 1u);
    EXPECT_NEAR(double(mixes[0].startMs), 9000, 40);
    EXPECT_EQ(mixes[0].incoming, 2);
}

} // namespace
