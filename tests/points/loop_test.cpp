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
    // Keeps every frame the deck's channel makes, from its first.
    void captureChannels() {
        made.reserve(std::size_t{kRate} * 10);
        auto ready = context.hooks.channelReady;
        context.hooks.channelReady = [this, ready](DeckState& deck) {
            deck::call(ready, deck);
            engine.setDsp(
                deck.streams.channel(),
                [this](float* samples, int frames, int) {
                    for (int i = 0; i < frames; ++i)
                        made.push_back(samples[i] * kFrameScale);
                },
                0);
        };
    }

    std::vector<double> made;
};

TEST_F(DeckLoops, TheDeckPlaysItsLoopOnTheFrame) {
    struct Case {
        const char* name;
        int startMs, endMs;
        int setAfterMs;         // how long the deck plays before the loop is set and switched on
        std::int64_t firstWrap; // the frame the first pass ends on; -1: whenever the tick sees it
    };
    const Case cases[] = {
        {"ahead of the playhead", 1000, 1500, 0, 66150},
        {"behind the playhead: the tick jumps once", 500, 800, 1000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        made.clear();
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
        std::size_t firstJump = 1;
        while (firstJump < made.size() &&
               std::fabs(made[firstJump] - made[firstJump - 1] - 1) < 0.5)
            ++firstJump;
        ASSERT_LT(firstJump, made.size());
        if (c.firstWrap >= 0) {
            EXPECT_EQ(static_cast<std::int64_t>(firstJump), c.firstWrap);
        }
        const int fade =
            static_cast<int>(std::lround(kRate * audio::LoopSeam::kCrossfadeMs / 1000));
        int mismatches = 0;
        for (std::size_t i = firstJump; i < made.size(); ++i) {
            const std::int64_t intoPass = static_cast<std::int64_t>(i - firstJump) % length;
            if (intoPass < fade) continue; // the crossfade, checked by the engine's tests
            if (std::fabs(made[i] - double(begin + intoPass)) > 0.5 && ++mismatches <= 3)
                ADD_FAILURE() << "frame " << i << " is " << made[i] << ", not " << begin + intoPass;
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GE(made.size() - firstJump, std::size_t(2 * length)); // several passes
        EXPECT_EQ(deck.transport, deck::Transport::Playing);
        EXPECT_GE(deck.timeSec * 1000, c.startMs);
        EXPECT_LE(deck.timeSec * 1000, c.endMs);
        deck::stopDeck(context, deck);
    }
}

} // namespace
