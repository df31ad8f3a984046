// The program's logic on the live engine and Qt's timers, as it runs for a DJ: the "No sound"
// device stands in for a sound card, so the mixing threads and the heartbeat run for real.

#include "audio/AudioEngine.h"
#include "deck/DeckButtons.h"
#include "deck/DeckOperations.h"
#include "program/Program.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

using namespace corvala;

namespace {

void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(LiveProgram, ADeckPlaysOnTheNoSoundDeviceAndItsDisplayRuns) {
    corvala::testing::ensureQApplication();
    corvala::testing::TempDir dir;
    audio::AudioEngine engine;
    ASSERT_TRUE(engine.init(audio::kNoSoundDevice));
    auto clock = context::makeQtClock();
    program::Program context(engine, *clock);
    context.outputDevice = audio::kNoSoundDevice;
    context.layoutSettled = context.startupComplete = true;
    context.dataRoot = dir.path().string();

    const auto entry = corvala::testing::cueEntry(
        corvala::testing::writeSine(dir, "live.wav", corvala::testing::FixtureFormat::Wav16, 44100,
                                    2, 10 * 44100),
        "Live", "00:10.000");
    deck::DeckState& deck = context.deck(1);
    deck::loadDeckEntry(context, deck, entry);
    deck::pressBigPlay(context, deck);
    ASSERT_EQ(deck.transport, deck::Transport::Playing);

    runEventLoop(1200); // the watchdog (500 ms) brings the 40 ms heartbeat back
    EXPECT_GT(deck.timeSec, 0.3f);
    EXPECT_LT(deck.timeSec, 10.0f);
    EXPECT_NE(deck.digitShown[0], (std::array<int, 8>{}));
    EXPECT_TRUE(context.heartbeat.isBeating());

    deck::pauseDeck(context, deck);
    runEventLoop(100);
    const float paused = deck.timeSec;
    runEventLoop(300);
    EXPECT_EQ(deck.timeSec, paused);
    deck::stopDeck(context, deck);
    EXPECT_EQ(deck.streams.channel(), 0u);
}

} // namespace
