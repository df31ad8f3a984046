// The automix engine on the virtual clock: slide times, the mix-out trigger, crossfades that
// last the slide time in audio time, the next song, manual requests and their refusals, the
// ramp's limits and a hand on the faders. What F3 and F4 do to it is tested with the keys.

#include "automix/AutomixHarness.h"
#include "automix/MixFinish.h"
#include "automix/MixLevels.h"
#include "mixer/DeckVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace corvala;
using automix::MixDirection;
using namespace corvala::testing::levels;

namespace {

// Fixture that gives each test a fresh automix harness: its context, virtual clock, audio engine
// and record of mixes. TEST_F bodies reach these members directly.
class Automix : public ::testing::Test, protected corvala::testing::AutomixHarness {
  protected:
    // Offset 0 is the top of the fader and travel() is the bottom. After an instant mix the
    // playing deck sits at 0 and the stopped one at travel().
    mixer::Slider& fader(int number) { return context.mixer.deck(number).fader; }
    // Pulls a deck's fader fully down, so a crossfade has to ramp that deck in from silence.
    void faderToBottom(int number) {
        fader(number).offset = fader(number).travel();
        // Setting the offset moves only the knob. Applying the deck volume makes the engine level
        // follow, so the deck is really silent before the test goes on.
        mixer::applyDeckVolume(context, context.deck(number));
    }
};

TEST_F(Automix, SlideTimeChoicesFieldAndSliderSetTheFadeAndTheMixOutPoints) {
    makeCueList({20, 20});
    startUp();
    using Action = void (*)(automix::AutomixContext&);
    // One row per slide-time choice: the field text typed beforehand, then the fade, field text,
    // slider position and label it should produce.
    struct Case {
        Action choose;
        std::string typed; // the custom field, before the custom choice
        int fadeMs;
        std::string text;
        int slider;
        std::string label;
    };
    // Custom "1" gives 1100 ms rather than 1000, and "x7" falls back to 0 with the field showing
    // "00". The slider position for 8 s is 24 whether it comes from the medium preset or from
    // typing "8".
    const Case cases[] = {
        {automix::chooseInstantMix, "", 0, "00", 0, "Slide time: 0 second"},
        {automix::chooseMediumMix, "", 8000, "00", 24, "Slide time: 8 seconds"},
        {automix::chooseCustomMix, "1", 1100, "01", 3, "Slide time: 01 seconds"},
        {automix::chooseCustomMix, "8", 8000, "08", 24, "Slide time: 08 seconds"},
        {automix::chooseCustomMix, "25", 25000, "25", 50, "Slide time: 25 seconds"},
        {automix::chooseCustomMix, "45", 45000, "45", 68, "Slide time: 45 seconds"},
        {automix::chooseCustomMix, "99", 99000, "99", 148, "Slide time: 99 seconds"},
        {automix::chooseCustomMix, "x7", 0, "00", 0, "Slide time: 00 seconds"},
    };
    auto& a = context.automix;
    for (const auto& c : cases) {
        // Preset rows leave customText as the previous row left it. Only custom rows type into the
        // field first.
        if (!c.typed.empty()) a.customText = c.typed;
        c.choose(context);
        EXPECT_EQ(context.automix.automixFadeMs, c.fadeMs) << c.label;
        EXPECT_EQ(a.customText, c.text);
        EXPECT_EQ(a.slideSlider.offset, c.slider);
        EXPECT_EQ(a.slideLabel, c.label);
        EXPECT_TRUE(a.slidePanelShown);
        // Deck 2's mix-out point follows each new slide time: length minus fade minus 3000 ms. For
        // 8 s that is 20000 - 8000 - 3000 = 9000.
        EXPECT_EQ(context.deck(2).mixOutMs, 20000 - c.fadeMs - 3000);
    }
    // The slide panel hides on its own within a second of the last choice.
    clock.advance(1000);
    EXPECT_FALSE(a.slidePanelShown);

    struct Drag {
        int x;
        int fadeMs;
    };
    // Dropping the slider at the positions the table expects gives the same fades as the choices
    // did. For example, x = 50 gives 25000 ms.
    for (const Drag d : {Drag{24, 8000}, Drag{3, 1100}, Drag{50, 25000}, Drag{148, 99000}}) {
        a.slideSlider.place(d.x, mixer::Settle::Clamp);
        automix::slideSliderReleased(context);
        EXPECT_EQ(context.automix.automixFadeMs, d.fadeMs) << d.x;
    }
}

TEST_F(Automix, TheIdleDeckIsPreparedSixSecondsAheadAndTheMixStartsAtTheMixOutPoint) {
    makeCueList({20, 20});
    // With a 4 s slide on a 20 s song the mix-out point is 20000 - 4000 - 3000 = 13000 ms. The
    // idle deck is prepared at 13000 - 6000 = 7000 ms.
    setSlideSeconds(4); // mix-out at 13 s
    startUp();
    playDeck1();
    deck::DeckState& two = context.deck(2);
    // At 6980 ms the idle deck still has no channel.
    clock.advance(6980);
    EXPECT_EQ(two.streams.channel(), 0u);
    // Crossing 7000 ms opens deck 2's stream, paused and showing its pause indicator.
    clock.advance(100);
    ASSERT_NE(two.streams.channel(), 0u);
    EXPECT_EQ(engine.isActive(two.streams.channel()), audio::Activity::Paused);
    EXPECT_TRUE(two.pauseIndicator());
    // The advance is relative, so this brings the clock to 12990 ms, just short of the mix-out
    // point.
    clock.advance(12990 - clock.nowMs());
    EXPECT_TRUE(mixes.empty());
    clock.advance(100);
    ASSERT_EQ(mixes.size(), 1u);
    // The mix starts within one 40 ms tick of 13000 ms.
    EXPECT_NEAR(double(mixes[0].startMs), 13000, 40);
    EXPECT_EQ(mixes[0].incoming, 2);
    // Once its mix has started, the outgoing deck's mix-out point is moved to 10000000 ms.
    EXPECT_EQ(context.deck(1).mixOutMs, 10000000);
    EXPECT_TRUE(context.automix.mixInProgress);
    EXPECT_EQ(context.infoBar, "Mix Song 2 with Song 1");
}

TEST(AutomixRuns, ACrossfadeLastsTheSlideTimeInAudioTime) {
    struct Case {
        int seconds;
        int fadeMs;
    };
    // Each slide time runs in a fresh harness. One second maps to 1100 ms, as in the choice table.
    for (const Case c : {Case{1, 1100}, Case{3, 3000}, Case{8, 8000}}) {
        corvala::testing::AutomixHarness run;
        run.makeCueList({20, 20});
        run.setSlideSeconds(c.seconds);
        run.startUp();
        run.playDeck1();
        const std::int64_t mixOut = 20000 - c.fadeMs - 3000;
        // Forty ms past the mix-out point gives the clock tick that starts the mix.
        run.clock.advance(mixOut + 40);
        ASSERT_EQ(run.mixes.size(), 1u) << c.seconds;
        // Moves the clock to exactly half way through the fade, counted from the recorded start.
        run.clock.advance(run.mixes[0].startMs + c.fadeMs / 2 - run.clock.nowMs());
        deck::DeckState& out = run.context.deck(1);
        const mixer::Slider& outFader = run.context.mixer.deck(1).fader;
        // Heard half way down at half the time, sample-exact: the engine slides the volume. The
        // knob follows at the displays' pace, within one 40 ms tick of it.
        EXPECT_NEAR(run.volumeOf(out), 0.5 * out.volumeMax, 0.01);
        // The knob may trail the engine by one 40 ms tick. In that time it covers travel() * 40 /
        // fadeMs, plus one for rounding.
        EXPECT_NEAR(outFader.offset, outFader.travel() / 2, 1 + outFader.travel() * 40 / c.fadeMs);
        // Runs the clock until the first mix has finished.
        run.advanceUntilMixes(1);
        const auto& mix = run.mixes[0];
        // Start and finish differ by exactly the fade time, for example 1100 ms for the one-second
        // choice.
        EXPECT_EQ(mix.finishMs - mix.startMs, c.fadeMs);
        EXPECT_NEAR(mix.incomingHeardSec, c.fadeMs / 1000.0, 0.002);
        EXPECT_EQ(out.streams.channel(), 0u); // the outgoing deck stopped
        EXPECT_EQ(run.context.deck(2).transport, deck::Transport::Playing);
        EXPECT_EQ(run.context.statusLine, "Song 1 Stop 1");
        EXPECT_EQ(run.context.infoBar, "Song 2 plays > 2");
        EXPECT_EQ(run.context.cue.cueTarget, 1);
    }
}

// The engine slides the volumes; the program only follows the crossfade at the displays' pace,
// so an 8 s mix repaints some 200 times at most rather than on every millisecond.
TEST_F(Automix, ACrossfadeRepaintsAtTheHeartbeatsPaceWhileTheEngineSlides) {
    makeCueList({20, 20});
    setSlideSeconds(8);
    startUp();
    // Deck 2 starts at the bottom, so its level climbs from zero through the quarters checked
    // below.
    faderToBottom(2);
    playDeck1();
    // 20000 - 8000 - 3000 + 40 = 9040 ms: one tick past the mix-out point.
    clock.advance(20000 - 8000 - 3000 + 40);
    ASSERT_EQ(mixes.size(), 1u);
    int repaints = 0;
    // The previous refresh handler is kept and still called, so counting repaints changes nothing
    // else.
    const auto repaint = context.ui.refresh;
    context.ui.refresh = [&] {
        ++repaints;
        if (repaint) repaint();
    };
    const std::int64_t start = mixes[0].startMs;
    deck::DeckState& in = context.deck(2);
    deck::DeckState& out = context.deck(1);
    for (int quarter = 1; quarter <= 3; ++quarter) {
        // At 2000, 4000 and 6000 ms into the 8 s fade, the incoming level is a quarter, half and
        // three quarters of its maximum, and the outgoing level the reverse.
        clock.advance(start + quarter * 2000 - clock.nowMs());
        SCOPED_TRACE(quarter);
        EXPECT_NEAR(volumeOf(in), quarter / 4.0 * in.volumeMax, 0.01);
        EXPECT_NEAR(volumeOf(out), (1 - quarter / 4.0) * out.volumeMax, 0.01);
    }
    advanceUntilMixes(1);
    EXPECT_EQ(mixes[0].finishMs - start, 8000);
    // 8000 / 40 = 200 heartbeats over the fade, with 10 repaints of slack.
    EXPECT_LE(repaints, 8000 / 40 + 10);
}

TEST_F(Automix, AnInstantMixCutsOverAndLoadsTheNextSongHalfASecondLater) {
    makeCueList({20, 20, 20});
    // The instant choice is made before start-up, so the first mix-out point is already placed for
    // a zero fade.
    automix::chooseInstantMix(context);
    startUp();
    // The incoming fader starts at the bottom, so an instant mix has to jump it to the top.
    faderToBottom(2);
    playDeck1();
    advanceUntilMixes(1);
    clock.advance(10);
    const auto& mix = mixes[0];
    EXPECT_EQ(mix.finishMs, mix.startMs);
    EXPECT_EQ(context.deck(1).streams.channel(), 0u);
    deck::DeckState& two = context.deck(2);
    EXPECT_EQ(volumeOf(two), two.volumeMax);
    EXPECT_EQ(fader(2).offset, 0);
    EXPECT_EQ(fader(1).offset, fader(1).travel());
    // 490 ms after the cut, deck 1 still holds song 1.
    clock.advance(mix.finishMs + 490 - clock.nowMs());
    EXPECT_EQ(context.deck(1).filePath, songPath(1));
    // At 510 ms it holds song 3, the next entry after the incoming song 2, and cue row 3 is
    // selected.
    clock.advance(20);
    EXPECT_EQ(context.deck(1).filePath, songPath(3));
    EXPECT_EQ(context.cue.selectedCueRow, 3);
}

TEST_F(Automix, ThreeEntriesPlayInTurnAndWrapToTheFirst) {
    makeCueList({12, 12, 12});
    // 12 s songs with a 2 s slide mix out at 12000 - 2000 - 3000 = 7000 ms.
    setSlideSeconds(2);
    startUp();
    playDeck1();
    advanceUntilMixes(1);
    // The half-second reload has put song 3 on the freed deck 1.
    clock.advance(600);
    EXPECT_EQ(context.deck(1).filePath, songPath(3));
    advanceUntilMixes(2);
    clock.advance(600);
    EXPECT_EQ(mixes[1].incoming, 1);
    // After the second mix the list wraps: deck 2 is reloaded with row 1.
    EXPECT_EQ(context.deck(2).filePath, songPath(1));
    EXPECT_EQ(context.cue.selectedCueRow, 1);
    advanceUntilMixes(3);
    EXPECT_EQ(mixes[2].incoming, 2);
    EXPECT_EQ(context.deck(2).transport, deck::Transport::Playing);
}

// Rows are numbered from 1. A current row outside 1..size restarts at row 1.
TEST(NextCueRow, FollowsTheListWrapsAndNeverRepeatsTheIncomingSong) {
    std::vector<cue::CueEntry> entries(3);
    for (int i = 0; i < 3; ++i)
        entries[std::size_t(i)].path = "/music/" + std::to_string(i + 1) + ".mp3";
    // A fixed seed keeps the random draws the same on every run.
    std::mt19937 random(7);
    struct Case {
        int current;
        std::string incoming;
        int next;
    };
    // In list order the next row follows the current one, wraps after the last, and skips the row
    // holding the incoming song. For example, current 1 with song 2 incoming gives row 3.
    const Case cases[] = {
        {1, "/music/3.mp3", 2},
        {2, "/music/1.mp3", 3},
        {3, "/music/2.mp3", 1},
        {1, "/music/2.mp3", 3},
        {3, "/music/1.mp3", 2},
        {0, "", 1},
        {9, "", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(automix::nextCueRow(c.current, entries, {c.incoming}, false, random), c.next)
            << c.current;
    // At random, the song just played never comes again; the others come alike.
    std::array<int, 4> seen{};
    // 300 random draws with row 2 incoming. Rows 1 and 3 should each get about 150, so more than
    // 110 each shows both are chosen alike.
    for (int i = 0; i < 300; ++i)
        ++seen[std::size_t(automix::nextCueRow(1, entries, {"/music/2.mp3"}, true, random))];
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[2], 0);
    for (int row : {1, 3})
        EXPECT_GT(seen[std::size_t(row)], 110) << row;
}

TEST(NextCueRow, PassesOverEverySongBeingHeardAndFallsBackWhenNoneIsLeft) {
    std::vector<cue::CueEntry> entries(3);
    for (int i = 0; i < 3; ++i)
        entries[std::size_t(i)].path = "/music/" + std::to_string(i + 1) + ".mp3";
    std::mt19937 random(11);
    struct Case {
        std::vector<cue::CueEntry> list;
        int current;
        std::vector<std::string> heard; // the incoming song first
        bool randomOrder;
        int next;
    };
    const std::vector<cue::CueEntry> two(entries.begin(), entries.begin() + 2);
    // Each heard song is passed over. When every row is heard, the result falls back to the
    // current row. With three entries, current 1 and rows 2 and 3 heard, the result is row 1.
    const Case cases[] = {
        {entries, 1, {"/music/2.mp3", "/music/3.mp3"}, false, 1},
        {entries, 1, {"/music/2.mp3", "/music/3.mp3"}, true, 1},
        {entries, 3, {"/music/1.mp3", "/music/2.mp3"}, true, 3},
        // Two songs, both heard: the one still fading out is next, never the one that ended.
        {two, 1, {"/music/2.mp3", "/music/1.mp3"}, false, 1},
        {two, 1, {"/music/2.mp3", "/music/1.mp3"}, true, 1},
        {two, 2, {"/music/1.mp3"}, true, 2},
        // One song: it is all there is.
        {{entries[0]}, 1, {"/music/1.mp3"}, false, 1},
        {{entries[0]}, 1, {"/music/1.mp3"}, true, 1},
    };
    // Twenty draws per case, so the random path cannot reach the expected row by chance alone.
    for (const auto& c : cases)
        for (int draw = 0; draw < 20; ++draw)
            EXPECT_EQ(automix::nextCueRow(c.current, c.list, c.heard, c.randomOrder, random),
                      c.next)
                << c.list.size() << " entries, current " << c.current << ", random "
                << c.randomOrder;
}

TEST(AutomixRuns, DecksAlreadyAtTheirEndLevelAreNotRamped) {
    struct Case {
        int fader1Offset; // deck 1 goes out
        int fader2Offset; // deck 2 comes in
        float volumeMax2;
        bool deck1Ramped, deck2Ramped;
    };
    // A fader's travel is its track length less its knob. An offset equal to travel is the bottom.
    const int travel = mixer::kFaderTrack - mixer::kFaderKnob;
    // A deck whose fader already sits at the level the mix would take it to is left alone. For the
    // incoming deck that includes a fader above its 0.5 trim.
    const Case cases[] = {
        {travel, travel, 1.0f, false, true}, // outgoing at 0
        {0, 0, 1.0f, true, false},           // incoming at the top
        {0, travel / 4, 0.5f, true, false},  // incoming above its trim
    };
    for (const auto& c : cases) {
        corvala::testing::AutomixHarness run;
        run.makeCueList({20, 20});
        run.setSlideSeconds(4);
        run.startUp();
        run.playDeck1();
        run.clock.advance(1000);
        deck::DeckState& one = run.context.deck(1);
        deck::DeckState& two = run.context.deck(2);
        // Deck 2 is prepared by hand, so it has a channel whose level can be marked before the
        // request.
        deck::prepareDeck(run.context, two);
        two.volumeMax = c.volumeMax2;
        run.context.mixer.deck(1).fader.offset = c.fader1Offset;
        run.context.mixer.deck(2).fader.offset = c.fader2Offset;
        // Levels the ramp would overwrite if it touched the deck.
        run.engine.setAttribute(one.streams.channel(), audio::Attribute::Volume, 0.3f);
        run.engine.setAttribute(two.streams.channel(), audio::Attribute::Volume, 0.3f);
        automix::requestMix(run.context);
        // Two seconds into the 4 s fade both ramps, if running, have moved their levels.
        run.clock.advance(2000);
        EXPECT_EQ(run.volumeOf(one) != 0.3f, c.deck1Ramped) << c.fader1Offset;
        EXPECT_EQ(run.volumeOf(two) != 0.3f, c.deck2Ramped) << c.fader2Offset;
        EXPECT_EQ(run.context.mixer.deck(1).fader.offset != c.fader1Offset, c.deck1Ramped);
        // The incoming deck plays whether or not it was ramped.
        EXPECT_EQ(run.engine.isActive(two.streams.channel()), audio::Activity::Playing);
    }
}

TEST(AutomixRuns, ASongShorterThanTheSlideTimeHandsOverToTheNextAtItsEnd) {
    struct Case {
        std::vector<int> seconds;
        int shortRow; // the 3 s song, in an 8 s crossfade
    };
    // Second: it cuts in at once (both faders are up at start-up); third: it comes in on a ramp.
    const Case cases[] = {{{20, 3, 20, 20}, 2}, {{20, 20, 3, 20, 20}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortRow);
        corvala::testing::AutomixHarness run;
        run.makeCueList(c.seconds);
        run.setSlideSeconds(8);
        run.startUp();
        // Captures the master output, so each song can be followed by its own tone.
        run.recordMaster();
        run.playDeck1();
        const std::size_t songs = c.seconds.size();
        // The short song takes no mix of its own: the song after it rides its crossfade.
        run.advanceUntilMixes(songs - 2);
        run.clock.advance(1000);
        ASSERT_EQ(run.finishedMixes(), songs - 2);
        EXPECT_TRUE(run.context.automix.automixOn);
        const deck::DeckState& last = run.context.deck(run.mixes.back().incoming);
        EXPECT_EQ(last.filePath, run.songPath(int(songs)));
        EXPECT_EQ(last.transport, deck::Transport::Playing);
        // The free deck has the list's first entry waiting: the automix goes on.
        EXPECT_EQ(run.context.otherDeck(last).filePath, run.songPath(1));

        std::vector<std::pair<int, int>> heard;
        for (std::size_t i = 0; i < songs; ++i)
            heard.push_back(heardWindows(songLevels(run.master, 500.0 * double(i + 1)), 0.02));
        for (std::size_t i = 1; i < songs; ++i)
            EXPECT_GT(heard[i].first, heard[i - 1].first) << "song " << i + 1 << " in order";
        const int shortOut = heard[std::size_t(c.shortRow - 1)].second;
        const int nextIn = heard[std::size_t(c.shortRow)].first;
        const double shortStartSec = double(run.mixes[std::size_t(c.shortRow - 2)].startMs) / 1000;
        // The short song is last heard 3 s after its own mix started, its full length.
        EXPECT_NEAR(shortOut * kWindowSec, shortStartSec + 3.0, 0.02); // played to its end
        EXPECT_LE(std::abs(nextIn - shortOut), 1); // the next song starts as it ends
        const auto shortLevels = songLevels(run.master, 500.0 * c.shortRow);
        const auto nextLevels = songLevels(run.master, 500.0 * (c.shortRow + 1));
        // Two windows into the next song, it is at the level the short song had two windows before
        // its end.
        EXPECT_NEAR(nextLevels[std::size_t(nextIn + 2)], shortLevels[std::size_t(shortOut - 2)],
                    0.05); // at the level the short song had reached
        // From the first song's entry on, at most one window of the master falls below 0.05.
        EXPECT_LE(longestQuietRun(run.master, std::size_t(heard[0].first) * kWindowFrames, 0.05),
                  1);
    }
}

TEST_F(Automix, AHandOnTheFadersEndsTheAutomixWhereItIs) {
    makeCueList({30, 30});
    setSlideSeconds(4);
    startUp();
    playDeck1();
    // Deck 2 at the bottom means the manual mix must ramp it up, so the takeover catches both
    // levels part way.
    faderToBottom(2);
    clock.advance(2000);
    automix::requestMix(context);
    clock.advance(1000);
    // The takeover comes a second into the 4 s fade.
    automix::takeOverManually(context);
    clock.advance(10);
    // Levels read 10 ms after the takeover are where the automix let go.
    const float one = volumeOf(context.deck(1));
    const float two = volumeOf(context.deck(2));
    // Five seconds is past where the fade would have ended. Unchanged levels show nothing kept
    // ramping.
    clock.advance(5000);
    EXPECT_FALSE(context.automix.mixRunning);
    EXPECT_FALSE(context.automix.mixInProgress);
    EXPECT_EQ(context.statusLine, "Manual Mix...");
    EXPECT_EQ(context.statusLine2, "Manual Mix...");
    EXPECT_EQ(volumeOf(context.deck(1)), one);
    EXPECT_EQ(volumeOf(context.deck(2)), two);
    EXPECT_EQ(engine.isActive(context.deck(1).streams.channel()), audio::Activity::Playing);
}

} // namespace
