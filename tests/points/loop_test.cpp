// A deck's loop on the virtual clock: with its loop points and switch set, the deck's position
// tick hands the loop to the engine, which wraps on the loop end's frame; the tick only jumps
// back itself for a deck that is already past the loop end. The track is a ramp whose sample
// names its frame, and the audio is taken as the deck's channel makes it.

#include "audio/LoopSeam.h"
#include "deck/DeckOperations.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvala;
using deck::DeckState;

namespace {

constexpr int kRate = 44100;
constexpr double kFrameScale = 1 << 24; // a float holds every frame index below 2^24 exactly

class DeckLoops : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    DeckLoops() { captureChannels(); }

    std::string rampTrack(double seconds) {
        std::vector<float> ramp(static_cast<std::size_t>(kRate * seconds));
        for (std::size_t f = 0; f < ramp.size(); ++f)
            ramp[f] = static_cast<float>(double(f) / kFrameScale);
        const auto path = dir.file("ramp.wav");
        EXPECT_TRUE(corvala::testing::writeAudio(path, corvala::testing::FixtureFormat::WavFloat,
                                                 kRate, 1, ramp));
        return path;
    }
    // Keeps every frame the deck's channel and its monitor twin make, from their first.
    void captureChannels() {
        auto ready = context.hooks.channelReady;
        context.hooks.channelReady = [this, ready](DeckState& deck) {
            deck::call(ready, deck);
            capture(deck.streams.channel(), made);
            if (deck.streams.monitorChannel()) capture(deck.streams.monitorChannel(), madeMonitor);
        };
    }
    void capture(audio::Handle channel, std::vector<double>& into) {
        into.reserve(std::size_t{kRate} * 10);
        auto keep = [&into](float* samples, int frames, int) {
            for (int i = 0; i < frames; ++i)
                into.push_back(samples[i] * kFrameScale);
        };
        engine.setDsp(channel, keep, 0);
    }
    void monitorOnSecondDevice() {
        if (!engine.deviceInfo(0)->initialised) {
            ASSERT_TRUE(engine.init(0));
        }
        context.monitorDevice = 0;
        context.monitorOn = true;
        engine.setDevice(context.outputDevice);
    }

    std::vector<double> made, madeMonitor;
};

// From the first jump back on, `made` repeats the loop's frames pass after pass.
void expectPasses(const std::vector<double>& made, std::int64_t begin, std::int64_t length,
                  std::int64_t firstWrap) {
    std::size_t firstJump = 1;
    while (firstJump < made.size() && std::fabs(made[firstJump] - made[firstJump - 1] - 1) < 0.5)
        ++firstJump;
    ASSERT_LT(firstJump, made.size());
    if (firstWrap >= 0) {
        EXPECT_EQ(static_cast<std::int64_t>(firstJump), firstWrap);
    }
    const int fade = static_cast<int>(std::lround(kRate * audio::LoopSeam::kCrossfadeMs / 1000));
    int mismatches = 0;
    for (std::size_t i = firstJump; i < made.size(); ++i) {
        const std::int64_t intoPass = static_cast<std::int64_t>(i - firstJump) % length;
        if (intoPass < fade) continue; // the crossfade, checked by the engine's tests
        if (std::fabs(made[i] - double(begin + intoPass)) > 0.5 && ++mismatches <= 3)
            ADD_FAILURE() << "frame " << i << " is " << made[i] << ", not " << begin + intoPass;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GE(made.size() - firstJump, std::size_t(2 * length)); // several passes
}

TEST_F(DeckLoops, TheDeckPlaysItsLoopOnTheFrame) {
    struct Case {
        const char* name;
        int startMs, endMs;
        int setAfterMs;         // how long the deck plays before the loop is set and switched on
        std::int64_t firstWrap; // the frame the first pass ends on; -1: whenever the tick sees it
        bool monitoring;
    };
    const Case cases[] = {
        {"ahead of the playhead", 1000, 1500, 0, 66150, false},
        {"ahead of the playhead, monitored", 1000, 1500, 0, 66150, true},
        {"behind the playhead: the tick jumps once", 500, 800, 1000, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        made.clear();
        madeMonitor.clear();
        if (c.monitoring) monitorOnSecondDevice();
        DeckState& deck = context.deck(1);
        deck::loadDeckEntry(context, deck,
                            corvala::testing::cueEntry(rampTrack(6), "Ramp", "00:06.000"));
        deck::playDeck(context, deck);
        context.heartbeat.enableWatchdog();
        ASSERT_NE(deck.streams.channel(), 0u);
        clock.advance(c.setAfterMs);
        deck.loopStartMs = c.startMs;
        deck.loopEndMs = c.endMs;
        deck.loopOn = true;
        clock.advance(4000);

        const std::int64_t begin = std::int64_t{c.startMs} * kRate / 1000;
        const std::int64_t length = std::int64_t{c.endMs - c.startMs} * kRate / 1000;
        expectPasses(made, begin, length, c.firstWrap);
        if (c.monitoring) {
            SCOPED_TRACE("the monitor channel");
            expectPasses(madeMonitor, begin, length, c.firstWrap);
        }
        EXPECT_EQ(deck.transport, deck::Transport::Playing);
        EXPECT_GE(deck.timeSec * 1000, c.startMs);
        EXPECT_LE(deck.timeSec * 1000, c.endMs);
        deck::stopDeck(context, deck);
    }
}

} // namespace
