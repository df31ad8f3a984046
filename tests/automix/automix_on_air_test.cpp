// The automix keeps the air filled: songs just longer than the slide time, a short song whose
// successor is the song still fading out, a manual mix while one deck is on air, a click on a
// level number during a crossfade, and random order. Each case plays on the virtual clock and
// is judged by what the master output holds.

#include "automix/AutomixHarness.h"
#include "automix/MixLevels.h"
#include "deck/DeckTicker.h"
#include "mixer/DeckVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace corvala;
using namespace corvala::testing::levels;
using corvala::testing::AutomixHarness;

namespace {

constexpr double kHeard = 0.02; // a song's level counted as heard

double levelAt(const std::vector<double>& levels, double seconds) {
    const auto k = std::size_t(std::lround(seconds / kWindowSec));
    return k < levels.size() ? levels[k] : 0.0;
}

void faderToBottom(AutomixHarness& run, int number) {
    mixer::Slider& fader = run.context.mixer.deck(number).fader;
    fader.offset = fader.travel();
    mixer::applyDeckVolume(run.context, run.context.deck(number));
}

// Advances in 10 ms steps until `until` ms, checking after each step that no song sounds on
// both decks at once.
int stepsWithOneSongTwice(AutomixHarness& run, std::int64_t until) {
    int twice = 0;
    while (run.clock.nowMs() < until) {
        run.clock.advance(10);
        const deck::DeckState& one = run.context.deck(1);
        const deck::DeckState& two = run.context.deck(2);
        twice += deck::deckSounding(one) && deck::deckSounding(two) && one.filePath == two.filePath;
    }
    return twice;
}

TEST(AutomixOnAir, SongsJustLongerThanTheSlideTimeHandOverWithoutASilence) {
    struct Case {
        std::vector<int> ms;
    };
    // Under the slide time plus the half second the next load used to wait, and a control.
    const Case cases[] = {{{30000, 8200, 30000, 8500, 30000}},
                          {{30000, 8050, 30000, 8900, 30000}},
                          {{30000, 12000, 30000, 30000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms[1]);
        AutomixHarness run;
        run.makeCueListMs(c.ms);
        run.setSlideSeconds(8);
        run.startUp();
        run.recordMaster();
        run.playDeck1();
        const std::size_t songs = c.ms.size();
        run.advanceUntilMixes(songs - 1, 200000);
        run.clock.advance(2000);
        ASSERT_EQ(run.finishedMixes(), songs - 1);
        const deck::DeckState& last = run.context.deck(run.mixes.back().incoming);
        EXPECT_EQ(last.filePath, run.songPath(int(songs)));
        EXPECT_EQ(last.transport, deck::Transport::Playing);
        EXPECT_EQ(run.context.otherDeck(last).filePath, run.songPath(1)); // the list goes on

        std::vector<std::pair<int, int>> heard;
        for (std::size_t i = 0; i < songs; ++i)
            heard.push_back(heardWindows(songLevels(run.master, 500.0 * double(i + 1)), kHeard));
        for (std::size_t i = 1; i < songs; ++i) {
            EXPECT_GT(heard[i].first, heard[i - 1].first) << "song " << i + 1 << " in order";
            EXPECT_LE(heard[i].first, heard[i - 1].second + 1) << "song " << i + 1 << " in time";
        }
        // Each short song plays to its end, and the song after it is at full level by then.
        for (std::size_t i = 1; i + 1 < songs; i += 2) {
            const double cameIn = double(run.mixes[i - 1].startMs) / 1000.0;
            const double end = cameIn + c.ms[i] / 1000.0;
            // Its crossfade out takes what is left after the 8 s one in; its last moments on
            // that ramp are below what counts as heard.
            const double rampOutSec = (c.ms[i] - 8000) / 1000.0;
            EXPECT_NEAR((heard[i].second + 1) * kWindowSec, end, 0.03 + rampOutSec * kHeard)
                << "song " << i + 1;
            const auto next = songLevels(run.master, 500.0 * double(i + 2));
            EXPECT_NEAR(levelAt(next, end + 0.05), 1.0, 0.03) << "song " << i + 2;
        }
        EXPECT_LE(longestQuietRun(run.master, std::size_t(heard[0].first) * kWindowFrames, 0.05),
                  1);
    }
}

TEST(AutomixOnAir, TheSongAfterAShortOneIsNeverStartedAgainWhileItFadesOut) {
    AutomixHarness run;
    run.makeCueList({30, 5}); // mix at 19 s; the 5 s song ends 5 s into the 8 s crossfade
    run.setSlideSeconds(8);
    run.startUp();
    run.recordMaster();
    run.playDeck1();
    EXPECT_EQ(stepsWithOneSongTwice(run, 60000), 0);
    ASSERT_GE(run.mixes.size(), 1u);
    const double mixStart = double(run.mixes[0].startMs) / 1000.0;
    EXPECT_NEAR(mixStart, 19.0, 0.05);

    const auto first = songLevels(run.master, 500.0);
    const auto second = songLevels(run.master, 1000.0);
    for (std::size_t k = 0; k < first.size(); ++k)
        ASSERT_LT(first[k], 1.03) << "song 1 louder than one copy at " << double(k) * kWindowSec;
    // The short song comes in at once (both faders up at start-up) and plays to its end, while
    // song 1 fades to 3/8 of its level; then song 1 comes back up, continuously.
    EXPECT_NEAR(levelAt(second, mixStart + 2.5), 1.0, 0.03);
    EXPECT_NEAR(levelAt(first, mixStart + 4.9), 1.0 - 4.9 / 8.0, 0.03);
    EXPECT_LT(levelAt(second, mixStart + 5.1), kHeard);
    EXPECT_NEAR(levelAt(first, mixStart + 5.1), 3.0 / 8.0, 0.05);
    const auto k0 = std::size_t((mixStart + 4.0) / kWindowSec);
    const auto k1 = std::size_t((mixStart + 10.5) / kWindowSec);
    for (std::size_t k = k0 + 1; k < k1; ++k)
        EXPECT_LT(std::abs(first[k] - first[k - 1]), 0.03) << double(k) * kWindowSec;
    EXPECT_NEAR(levelAt(first, mixStart + 10.9), 1.0, 0.03); // back to full before its end
    // Then the list goes on: the short song again, and song 1 after it.
    const auto [secondFrom, secondTo] = heardWindows(second, kHeard);
    EXPECT_GT(secondTo * kWindowSec, mixStart + 11.0);
    EXPECT_LE(longestQuietRun(run.master,
                              std::size_t(heardWindows(first, kHeard).first) * kWindowFrames, 0.05),
              1);
    EXPECT_GE(run.finishedMixes(), 3u);
}

TEST(AutomixOnAir, AManualMixFadesOutTheDeckOnAirAndBringsInTheOther) {
    struct Case {
        int onAir;
        automix::MixDirection lastDirection; // as left by the mixes before
    };
    const Case cases[] = {{2, automix::MixDirection::ToDeck1},
                          {2, automix::MixDirection::ToDeck2},
                          {1, automix::MixDirection::ToDeck1},
                          {1, automix::MixDirection::ToDeck2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onAir);
        AutomixHarness run;
        run.makeCueList({30, 30});
        run.setSlideSeconds(4);
        run.startUp();
        const int idle = 3 - c.onAir;
        faderToBottom(run, idle);
        run.recordMaster();
        deck::pressBigPlay(run.context, run.context.deck(c.onAir));
        run.clock.advance(2000);
        run.context.automix.mixDirection = c.lastDirection;
        automix::requestMix(run.context); // the mix button and F3
        ASSERT_EQ(run.mixes.size(), 1u);
        EXPECT_EQ(run.mixes[0].incoming, idle);
        run.clock.advance(4500);
        ASSERT_EQ(run.finishedMixes(), 1u);

        const double start = double(run.mixes[0].startMs) / 1000.0;
        const auto onAirLevels = songLevels(run.master, 500.0 * c.onAir);
        const auto idleLevels = songLevels(run.master, 500.0 * idle);
        EXPECT_LT(levelAt(idleLevels, start - 0.5), kHeard);
        EXPECT_NEAR(levelAt(onAirLevels, start - 0.5), 1.0, 0.03);
        EXPECT_NEAR(levelAt(onAirLevels, start + 1.0), 0.75, 0.03);
        EXPECT_NEAR(levelAt(idleLevels, start + 1.0), 0.25, 0.03);
        EXPECT_NEAR(levelAt(idleLevels, start + 4.3), 1.0, 0.03);
        EXPECT_LT(levelAt(onAirLevels, start + 4.3), kHeard);
        EXPECT_EQ(run.context.deck(c.onAir).streams.channel(), 0u);
        EXPECT_EQ(run.context.deck(idle).transport, deck::Transport::Playing);
    }
}

TEST(AutomixOnAir, ALevelNumberClickHoldsTheRampAndNeverStrandsIt) {
    struct Case {
        bool pressF4; // the DJ carries the ramp on; else the outgoing song's end does
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.pressF4);
        AutomixHarness run;
        run.makeCueList({20, 40});
        run.setSlideSeconds(4);
        run.startUp();
        faderToBottom(run, 2);
        run.recordMaster();
        run.playDeck1();
        run.clock.advance(2000);
        automix::requestMix(run.context);
        run.clock.advance(1000);
        automix::pauseRamp(run.context); // the click on a level number
        const auto& a = run.context.automix;
        EXPECT_TRUE(a.mixRunning);
        EXPECT_TRUE(a.mixPaused); // the pause indicator shows the hold
        EXPECT_FALSE(a.mixInProgress);
        const deck::DeckState& two = run.context.deck(2);
        run.clock.advance(1000);
        const float shownAt = two.timeSec;
        run.clock.advance(3000);
        EXPECT_GT(two.timeSec, shownAt + 2.5f); // the displays run on
        EXPECT_TRUE(run.context.heartbeat.isBeating());
        if (c.pressF4) automix::pauseMix(run.context);
        run.clock.advance(25000);
        EXPECT_FALSE(a.mixRunning);
        EXPECT_EQ(run.finishedMixes(), 1u);
        EXPECT_EQ(run.context.deck(1).filePath, run.songPath(1)); // loaded for the next mix
        run.clock.advance(12000); // song 2's mix-out point is at 33 s of it
        EXPECT_EQ(run.finishedMixes(), 2u);

        const auto first = songLevels(run.master, 500.0);
        const auto second = songLevels(run.master, 1000.0);
        const double start = double(run.mixes[0].startMs) / 1000.0;
        // Held at a quarter of the ramp, for as long as the hold lasts.
        for (double t : {1.5, 3.0, 4.5})
            EXPECT_NEAR(levelAt(second, start + t), 0.25, 0.03) << t;
        EXPECT_NEAR(levelAt(first, start + 4.5), 0.75, 0.03);
        const double released = double(run.mixes[0].finishMs) / 1000.0 - 3.0;
        if (c.pressF4)
            EXPECT_NEAR(released, start + 5.0, 0.05);
        else
            EXPECT_NEAR(released, 20.0, 0.1); // song 1's end carried the ramp on
        EXPECT_NEAR(levelAt(second, released + 1.5), 0.625, 0.03);
        EXPECT_NEAR(levelAt(second, released + 3.2), 1.0, 0.03);
        EXPECT_LE(longestQuietRun(run.master,
                                  std::size_t(heardWindows(first, kHeard).first) * kWindowFrames,
                                  0.05),
                  1);
    }
}

// A held ramp whose incoming song ends during the hold: nothing worth holding is left on air
// (the outgoing song only at its faded level, or not at all once it ends too). The end must carry
// the automix on to the next song, not leave the air silent.
TEST(AutomixOnAir, AHeldRampMovesOnWhenItsIncomingSongEnds) {
    struct Case {
        const char* name;
        std::vector<int> seconds;
        int holdAtMs;       // into the 8 s ramp, which starts at 9 s
        double incomingEnd; // s
    };
    const Case cases[] = {
        // Song 2 (6 s) ends at 15 s, a quarter into the ramp; song 1 plays on at 3/4 to 20 s.
        {"EarlyInTheRamp", {20, 6, 30}, 500, 15.0},
        // Song 2 (9 s) ends at 18 s with the hold at 15/16 of the ramp: song 1 is down to 1/16.
        {"LateInTheRamp", {20, 9, 30}, 7500, 18.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutomixHarness run;
        run.makeCueList(c.seconds);
        run.setSlideSeconds(8); // mix-out of song 1 at 9 s
        run.startUp();
        run.recordMaster();
        run.playDeck1();
        run.clock.advance(9000 + c.holdAtMs);
        ASSERT_EQ(run.mixes.size(), 1u);
        automix::pauseRamp(run.context); // the click on a level number
        ASSERT_TRUE(run.context.automix.mixPaused);
        run.clock.advance(20000);
        EXPECT_FALSE(run.context.automix.mixPaused);
        const auto third = songLevels(run.master, 1500.0);
        const auto [thirdFrom, thirdTo] = heardWindows(third, kHeard);
        ASSERT_GE(thirdFrom, 0) << "the next song came in";
        EXPECT_LT(thirdFrom * kWindowSec, c.incomingEnd + 1.0);
        EXPECT_LE(longestQuietRun(run.master, 44100, 0.05), 100) << "no dead air";
    }
}

TEST(AutomixOnAir, RandomOrderNeverMixesASongIntoItself) {
    for (int entries : {2, 3}) {
        SCOPED_TRACE(entries);
        AutomixHarness run;
        run.makeCueList(std::vector<int>(std::size_t(entries), 8));
        run.setSlideSeconds(2);
        automix::toggleRandom(run.context);
        ASSERT_TRUE(run.context.automix.randomOrder);
        run.context.automix.random.seed(std::uint32_t(17 + entries));
        std::vector<std::pair<std::string, std::string>> pairs; // incoming, outgoing
        const auto record = run.context.automix.onMixStarted;
        run.context.automix.onMixStarted = [&](int incoming) {
            record(incoming);
            const deck::DeckState& in = run.context.deck(incoming);
            pairs.emplace_back(in.filePath, run.context.otherDeck(in).filePath);
        };
        run.startUp();
        run.playDeck1();
        run.advanceUntilMixes(30, 400000);
        ASSERT_EQ(run.finishedMixes(), 30u);
        std::vector<int> played(std::size_t(entries) + 1);
        for (const auto& [in, out] : pairs) {
            EXPECT_NE(in, out);
            for (int row = 1; row <= entries; ++row)
                played[std::size_t(row)] += in == run.songPath(row);
        }
        for (int row = 1; row <= entries; ++row)
            EXPECT_GT(played[std::size_t(row)], 3) << row;
    }
}

} // namespace
