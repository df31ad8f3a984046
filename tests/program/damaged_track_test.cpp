// A downloaded MP3 with a bad sector plays on past it everywhere the program reads it: the
// length the library measures, the deck that plays it and the waveform scan.

#include "WaveTestSupport.h"
#include "library/TrackFacts.h"

#include <gtest/gtest.h>

using namespace corvala;
namespace fixtures = corvala::testing;

namespace {

class DamagedTrack : public ::testing::Test, protected fixtures::WaveHarness {};

TEST_F(DamagedTrack, PlaysOnPastTheDamageInTheLengthTheDeckAndTheScan) {
    const std::string path = fixtures::writeDamagedMp3(dir, "downloaded.mp3");
    ASSERT_FALSE(path.empty());

    const auto measured = library::measureFile(engine, dir.path().string(), "downloaded.mp3", true);
    EXPECT_GE(measured.seconds, 55.0f);

    load(1, path);
    EXPECT_GE(deck(1).lengthMs, 55'000);
    deck::playDeck(context, deck(1));
    context.heartbeat.enableWatchdog();
    clock.advance(55'000);
    EXPECT_EQ(deck(1).transport, deck::Transport::Playing); // not "ended by itself" at 24 s
    const audio::Handle channel = deck(1).streams.channel();
    EXPECT_GE(engine.bytesToSeconds(channel, engine.position(channel)), 54.9);

    finishScan(1);
    const wave::WaveScan& scan = *wave(1).scan;
    EXPECT_EQ(scan.state(), wave::ScanState::Finished);
    EXPECT_GE(scan.entries(), scan.layout().dataColumns - 1);
    EXPECT_TRUE(messages.empty());
}

} // namespace
