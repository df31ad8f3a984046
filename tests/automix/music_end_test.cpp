// Mix at the end of the music: a track that ends in a long quiet tail mixes out where its music
// ends, as the waveform scan measured it, unless its mix point was set by hand or the switch is
// off. Judged by the mix-out point and by the master output on the virtual clock.

#include "automix/AutomixHarness.h"
#include "automix/MixLevels.h"
#include "deck/TimeFormat.h"
#include "points/PointSetting.h"
#include "program/DeckWaveWiring.h"
#include "program/SetupSwitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace corvala;
using corvala::testing::AutomixHarness;

namespace {

constexpr int kRate = 44100;

// A track at real level: `musicSec` of a 500 Hz tone peaking at 0.9, a fade that falls 20 dB a
// second for `fadeSec`, then `tailSec` of the tone at `tailLevel` (0: digital silence).
std::vector<float> endingTrack(double musicSec, double fadeSec, double tailSec, double tailLevel) {
    const auto frames = std::int64_t(std::lround((musicSec + fadeSec + tailSec) * kRate));
    std::vector<float> samples(std::size_t(frames) * 2);
    for (std::int64_t f = 0; f < frames; ++f) {
        const double t = double(f) / kRate;
        double level = 0.9;
        if (t >= musicSec + fadeSec)
            level = tailLevel;
        else if (t >= musicSec)
            level = 0.9 * std::pow(10.0, -(t - musicSec));
        const auto value = float(level * std::sin(2 * std::numbers::pi * 500.0 * t));
        samples[std::size_t(2 * f)] = samples[std::size_t(2 * f + 1)] = value;
    }
    return samples;
}

// Where a fade of 20 dB a second from 0.9 reaches -40 dBFS (0.01), after the music.
double fadeBelowAudible(double musicSec) {
    return musicSec + std::log10(0.9 / 0.01);
}

struct MusicEndRun : AutomixHarness {
    // Song 1 is the ending track, song 2 a plain 30 s tone of 1000 Hz.
    void makeList(const std::vector<float>& first) {
        const auto path = dir.file("ending.wav");
        ASSERT_TRUE(corvala::testing::writeAudio(path, corvala::testing::FixtureFormat::Wav16,
                                                 kRate, 2, first));
        context.cue.list.entries.push_back(corvala::testing::cueEntry(path, "Song 1", "00:30.000"));
        const auto second =
            corvala::testing::writeSine(dir, "song2.wav", corvala::testing::FixtureFormat::Wav16,
                                        kRate, 2, 30LL * kRate, 1000.0);
        context.cue.list.entries.push_back(
            corvala::testing::cueEntry(second, "Song 2", "00:30.000"));
        context.waveSwitches.showWave = true;
        setSlideSeconds(8);
        startUp();
    }
    // The scans start a second after the loads; once they have ended, the next look at them
    // hands their findings on.
    void finishScans() {
        clock.advance(program::kScanDelayMs);
        for (const wave::DeckWave& wave : context.waves)
            if (wave.scan) clock.jobs().wait(wave.scan->job());
        clock.advance(program::kScanFollowMs);
    }
};

TEST(MusicEnd, TheMixOutPointMovesToWhereTheMusicEnds) {
    struct Case {
        const char* name;
        double musicSec, fadeSec, tailSec, tailLevel;
        bool switchedOn;
        double expectedMixSec; // with an 8 s slide
    };
    const Case cases[] = {
        // 30 s in all: the slide is over where the fade passes -40 dBFS.
        {"SilentTail", 12, 6, 12, 0, true, fadeBelowAudible(12) - 8},
        {"HissUnderTheLevel", 12, 6, 12, 0.003, true, fadeBelowAudible(12) - 8},
        // Quiet, but music: the tail counts, and the point stays 3 s after the slide's end.
        {"QuietMusicTail", 12, 6, 12, 0.03, true, 30 - 11},
        {"SwitchedOff", 12, 6, 12, 0, false, 30 - 11},
        // Music cut off 2 s before the end: less than the 3 s the placed point leaves anyway.
        {"ShortTail", 27, 1, 2, 0, true, 30 - 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicEndRun run;
        run.context.automix.mixAtMusicEnd = c.switchedOn;
        run.makeList(endingTrack(c.musicSec, c.fadeSec, c.tailSec, c.tailLevel));
        run.finishScans();
        const deck::DeckState& deck = run.context.deck(1);
        EXPECT_NEAR(deck.mixOutMs / 1000.0, c.expectedMixSec, 0.03);
        EXPECT_NEAR(double(deck.mixOutFraction) * deck.lengthMs / 1000.0, c.expectedMixSec, 0.03);
        EXPECT_EQ(deck.mixLabel, "mix:" + deck::formatTime(deck.mixOutMs / 1000.0));
    }
}

TEST(MusicEnd, APointSetByHandStaysAndTheSwitchMovesOnlyPlacedPoints) {
    MusicEndRun run;
    run.makeList(endingTrack(12, 6, 12, 0));
    deck::DeckState& first = run.context.deck(1);
    points::setPointMs(first, points::Point::Mix, 21000);
    run.finishScans();
    EXPECT_EQ(first.mixOutMs, 21000);

    // Switched off and on again: a placed point follows, a hand-set one never moves.
    automix::placeMixOut(run.context, first);
    const std::int32_t atMusicEnd = first.mixOutMs;
    EXPECT_NEAR(atMusicEnd / 1000.0, fadeBelowAudible(12) - 8, 0.03);
    ASSERT_TRUE(program::toggleMixAtMusicEnd(run.context));
    EXPECT_EQ(first.mixOutMs, 30000 - 11000);
    ASSERT_TRUE(program::toggleMixAtMusicEnd(run.context));
    EXPECT_EQ(first.mixOutMs, atMusicEnd);
    points::setPointMs(first, points::Point::Mix, 21000);
    ASSERT_TRUE(program::toggleMixAtMusicEnd(run.context));
    EXPECT_EQ(first.mixOutMs, 21000);

    // The switch is kept across a restart, in its own file beside the settings.
    MusicEndRun restarted;
    restarted.context.dataRoot = run.context.dataRoot;
    program::restoreMoreSettings(restarted.context);
    EXPECT_FALSE(restarted.context.automix.mixAtMusicEnd);
}

TEST(MusicEnd, TheAirStaysFilledWhenASongEndsInSilence) {
    for (const bool switchedOn : {true, false}) {
        SCOPED_TRACE(switchedOn);
        MusicEndRun run;
        run.context.automix.mixAtMusicEnd = switchedOn;
        run.makeList(endingTrack(12, 6, 12, 0));
        run.finishScans();
        run.recordMaster();
        run.playDeck1();
        run.advanceUntilMixes(1, 60000);
        run.clock.advance(5000);
        ASSERT_EQ(run.finishedMixes(), 1u);
        const double mixStart = double(run.mixes[0].startMs) / 1000.0;
        const double musicEnd = fadeBelowAudible(12);
        const int quiet = corvala::testing::longestQuietRun(run.master, 0, 0.01); // 10 ms windows
        if (switchedOn) {
            // The slide starts 8 s before the music ends (plus the second the scans took).
            EXPECT_NEAR(mixStart, musicEnd - 8 + 1.1, 0.05);
            EXPECT_LE(quiet, 5);
        } else {
            // Mixed out 3 s after the slide's end: seconds of dead air before it.
            EXPECT_NEAR(mixStart, 19 + 1.1, 0.05);
            EXPECT_GT(quiet, 200);
        }
    }
}

} // namespace
