// F5 to F11 play jingle pads 1 to 7; F12 is left to the focused control.

#include "app/FunctionKeys.h"
#include "jingles/Jingles.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <Qt>

using namespace corvala;

namespace {

TEST(JingleKeys, FunctionKeysPlayTheirPads) {
    corvala::testing::AppHarness app;
    const std::string tone = corvala::testing::writeSine(
        app.dir, "tone.wav", corvala::testing::FixtureFormat::Wav16, 44100, 2, 44100);
    // Every pad is given the same one-second tone.
    for (int pad = 1; pad <= jingles::kJinglePads; ++pad)
        jingles::chooseJingleFile(app.context.jingles, pad, tone);
    for (int pad = 1; pad <= jingles::kJinglePads; ++pad) {
        // Qt's function key codes are consecutive, so F4 + pad is F5 to F11. After each press,
        // exactly the pads pressed so far have a stream.
        EXPECT_TRUE(app::handleFunctionKey(app.context, Qt::Key_F4 + pad)) << pad;
        for (int other = 1; other <= jingles::kJinglePads; ++other)
            EXPECT_EQ(app.context.jingles.pads[other - 1].stream != 0, other <= pad) << pad;
    }
    // F12 is reported as not handled, so it stays with the focused control.
    EXPECT_FALSE(app::handleFunctionKey(app.context, Qt::Key_F12));
}

} // namespace
