// A deck's tempo change with the real stretch tool and with small scripts standing in for a tool
// that fails in each way one can. The deck plays on from the same musical point through the
// excerpt and the swap; the other deck and the heartbeat run on meanwhile; a failure leaves the
// deck playing what it played.

#include "deck/DeckOperations.h"
#include "support/AppHarness.h"
#include "tempo/TempoCursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace corvala;
namespace fixtures = corvala::testing;
using namespace std::chrono_literals;

namespace {

constexpr int kFirstTicksMs = 700; // the heartbeat starts on the watchdog after Play
constexpr int kSongSeconds = 120;

class TempoChange : public ::testing::Test, protected fixtures::AppHarness {
  protected:
    TempoChange() {
        std::filesystem::create_directories(dir.path() / "temp");
        std::filesystem::create_directories(dir.path() / "list");
        song = fixtures::writeSine(dir, "song.wav", fixtures::FixtureFormat::Wav16, 44100, 2,
                                   44100LL * kSongSeconds);
    }
    ~TempoChange() override { unsetenv("CORVALA_SOUNDSTRETCH"); }

    // A stand-in tool: a shell script in the test's folder, first in line.
    void useTool(const std::string& name, const std::string& body) {
        const auto path = dir.path() / name;
        fixtures::writeFile(path, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        setenv("CORVALA_SOUNDSTRETCH", path.c_str(), 1);
    }

    deck::DeckState& deck(int number) { return context.deck(number); }
    tempo::DeckStretch& stretch(int number) { return context.tempoState.stretchOf(deck(number)); }
    tempo::DeckPitch& pitch(int number) { return context.tempoState.pitchOf(deck(number)); }
    bool busy(int number) { return context.tempoState.of(deck(number)).toolBusy; }

    void loadAndPlay(int number, const std::string& path) {
        ASSERT_FALSE(path.empty());
        deck::loadDeckEntry(context, deck(number), fixtures::cueEntry(path, "Song", "02:00.000"));
        deck::playDeck(context, deck(number));
        clock.advance(kFirstTicksMs);
    }

    double positionOf(int number) {
        const audio::Handle channel = deck(number).streams.channel();
        return engine.bytesToSeconds(channel, engine.position(channel));
    }

    // Waits for the change's jobs one step at a time (the excerpt's first, which a stopped deck
    // has none of, then the whole track's), however slowly they are scheduled, and after each lets
    // the program's clock run a few polls, calling `eachStep` after each. True when the change
    // ended.
    bool runUntilDone(int number, const std::function<void()>& eachStep = {}) {
        for (int step = 0; busy(number) && step < kMostSteps; ++step) {
            if (const tempo::StretchJob* job = stretch(number).job.get())
                clock.jobs().wait(step == 0 ? job->excerptJob() : job->wholeJob());
            for (int poll = 0; poll < kPollsAfterAStep; ++poll) {
                clock.advance(tempo::kStretchPollMs);
                if (eachStep) eachStep();
            }
        }
        return !busy(number);
    }
    static constexpr int kMostSteps = 4;
    static constexpr int kPollsAfterAStep = 4;

    // Waits in wall time until the stand-in tool has been started `runs` times.
    static bool toolRuns(const std::string& marker, int runs) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            const std::string text = fixtures::readFile(marker);
            if (std::count(text.begin(), text.end(), '\n') >= runs) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    bool noPartFiles() {
        for (const auto& item : std::filesystem::directory_iterator(dir.path() / "temp"))
            if (item.path().extension() == ".part") return false;
        return true;
    }

    std::string song;
};

// Seconds of the source in seconds of a file stretched by `percent`, and back.
double stretched(double sourceSec, int percent) {
    return sourceSec * 100 / (100 + percent);
}
double source(double stretchedSec, int percent) {
    return stretchedSec * (100 + percent) / 100;
}

} // namespace

TEST_F(TempoChange, TheDeckPlaysOnFromTheSameMusicalPointThroughExcerptSwapAndBack) {
    // The whole track waits until the excerpt plays, so the excerpt surely plays first.
    const std::string go = dir.file("excerpt-plays");
    useTool("slow-whole.sh", "case \"$2\" in *recfin*) while [ ! -e '" + go +
                                 "' ]; do sleep 0.02; done;; esac\nexec soundstretch \"$@\"");
    // That wait leaves the whole track's input unread for as long as the excerpt takes, which a
    // starved job stretches beyond the time a tool that reads nothing is given.
    context.tempoState.toolLimit.base = std::chrono::minutes(10);
    loadAndPlay(1, song);
    loadAndPlay(2, fixtures::writeSine(dir, "other.wav", fixtures::FixtureFormat::Wav16, 44100, 2,
                                       44100 * 90));
    clock.advance(10000);
    constexpr int n = 25;
    pitch(1).tempoPercent = n;
    const double startSec = positionOf(1);
    const std::int64_t startMs = clock.nowMs();
    const double otherStart = positionOf(2);
    std::int64_t previewMs = -1;
    // Where the music is, in source seconds, from the time the deck played each file.
    const auto expectedSource = [&] {
        const double sourceSecs = ((previewMs < 0 ? clock.nowMs() : previewMs) - startMs) / 1000.0;
        const double previewSecs = previewMs < 0 ? 0 : (clock.nowMs() - previewMs) / 1000.0;
        return startSec + sourceSecs + source(previewSecs, n);
    };

    tempo::applyTempo(context, context.tempoState, deck(1));
    EXPECT_TRUE(busy(1));
    EXPECT_EQ(context.windowCaption.rfind("Loading file...", 0), 0u) << context.windowCaption;
    ASSERT_TRUE(runUntilDone(1, [&] {
        // The excerpt's end was taken before the first of these: the whole track may go on.
        if (!std::filesystem::exists(go)) fixtures::writeFile(go, "");
        if (previewMs >= 0 || stretch(1).played != tempo::PlayedFile::Preview) return;
        previewMs = clock.nowMs();
        const double now = stretch(1).excerptStartSec + source(positionOf(1), n);
        EXPECT_NEAR(now, expectedSource(), 0.05);
        EXPECT_NEAR(stretch(1).excerptStartSec, startSec, 0.001);
    }));
    ASSERT_GE(previewMs, 0) << "the excerpt never played";
    EXPECT_EQ(stretch(1).played, tempo::PlayedFile::Stretched);
    EXPECT_EQ(stretch(1).appliedTempoPercent, n);
    EXPECT_EQ(deck(1).transport, deck::Transport::Playing);
    EXPECT_NEAR(source(positionOf(1), n), expectedSource(), 0.05);
    EXPECT_NEAR(deck(1).lengthMs, stretched(kSongSeconds, n) * 1000, 100);
    EXPECT_TRUE(messages.empty()) << messages.front();
    // The heartbeat, the time display and the other deck ran on all along.
    EXPECT_NEAR(positionOf(2) - otherStart, (clock.nowMs() - startMs) / 1000.0, 0.05);
    clock.advance(kFirstTicksMs);
    EXPECT_NEAR(deck(1).timeSec, positionOf(1), 0.1);

    // Back to the root tempo: the source again, at the same point, without a step.
    const double before = source(positionOf(1), n);
    tempo::resetTempo(context, context.tempoState, deck(1));
    EXPECT_EQ(stretch(1).played, tempo::PlayedFile::Source);
    EXPECT_EQ(stretch(1).appliedTempoPercent, 0);
    EXPECT_FALSE(busy(1));
    EXPECT_NEAR(positionOf(1), before, 0.01);
    EXPECT_EQ(deck(1).lengthMs, kSongSeconds * 1000);
    EXPECT_EQ(deck(1).transport, deck::Transport::Playing);
    EXPECT_TRUE(noPartFiles());
}

// The deck shows the track's time all through a change: while the stretched excerpt plays in
// its place (whose own time starts at 0:00) the time texts, cue edits, position and digits
// stand where the music is on the track; a paused deck shows where it stands on the stretched
// length as soon as the change is done.
TEST_F(TempoChange, TheDeckShowsTheTracksTimeWhileTheExcerptPlaysAndAfterAPausedChange) {
    const std::string go = dir.file("excerpt-plays");
    useTool("slow-whole.sh", "case \"$2\" in *recfin*) while [ ! -e '" + go +
                                 "' ]; do sleep 0.02; done;; esac\nexec soundstretch \"$@\"");
    context.tempoState.toolLimit.base = std::chrono::minutes(10);
    loadAndPlay(1, song);
    deck(1).streams.seek(70);
    constexpr int n = 25;
    pitch(1).tempoPercent = n;
    tempo::applyTempo(context, context.tempoState, deck(1));
    int previewTicks = 0;
    ASSERT_TRUE(runUntilDone(1, [&] {
        if (stretch(1).played != tempo::PlayedFile::Preview) return;
        if (previewTicks == 0) clock.advance(kFirstTicksMs); // the heartbeat is back
        ++previewTicks;
        const double music = stretch(1).excerptStartSec + source(positionOf(1), n);
        EXPECT_GT(music, 70);
        EXPECT_NEAR(deck(1).timeSec, music, 0.1);
        EXPECT_NEAR(deck(1).positionFraction, music / kSongSeconds, 0.002);
        EXPECT_EQ(deck(1).cueEdits[0], "01");
        EXPECT_EQ(deck(1).timeMinText, "01");
        if (!std::filesystem::exists(go)) fixtures::writeFile(go, "");
    }));
    ASSERT_GT(previewTicks, 0) << "the excerpt never played";

    // Paused on the stretched track and stretched again: the elapsed digits stay lit.
    deck::pauseDeck(context, deck(1));
    const double music = source(positionOf(1), n);
    constexpr int again = 10;
    pitch(1).tempoPercent = again;
    tempo::applyTempo(context, context.tempoState, deck(1));
    ASSERT_TRUE(runUntilDone(1));
    ASSERT_EQ(stretch(1).appliedTempoPercent, again);
    EXPECT_NEAR(deck(1).timeSec, stretched(music, again), 0.05);
    EXPECT_NEAR(deck(1).positionFraction, music / kSongSeconds, 0.001);
    const auto& elapsed = deck(1).digitShown[0];
    EXPECT_EQ(elapsed[2], 1); // one minute and some: the leading zeros alone stay blank
    EXPECT_TRUE(std::none_of(elapsed.begin() + 2, elapsed.end(), [](int d) { return d == 0; }));
    EXPECT_EQ(deck(1).cueEdits[0], "01");
}

TEST_F(TempoChange, AFailingToolLeavesTheDeckPlayingWhatItPlayedAndSaysWhy) {
    struct Case {
        const char* name;
        std::string body; // empty: no tool at all
        const char* why;
    };
    const Case cases[] = {
        {"missing", "", "cannot be started"},
        {"exits", "echo broken >&2; exit 3", "exit code 3"},
        {"crashes", "kill -9 $$", "stopped abnormally"},
        {"writes-nothing", "exit 0", "wrote no file"},
        {"writes-empty", ": > \"$2\"", "cannot be opened"},
        {"writes-short", "head -c 400000 > \"$2\"", "too short"},
        // The excerpt is stretched and plays; only the whole track fails.
        {"whole-fails", "case \"$2\" in *recfin*) sleep 1; exit 4;; esac\nexec soundstretch \"$@\"",
         "exit code 4"},
    };
    loadAndPlay(1, song);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.body.empty())
            setenv("CORVALA_SOUNDSTRETCH", dir.file("no-such-tool").c_str(), 1);
        else
            useTool(std::string(c.name) + ".sh", c.body);
        messages.clear();
        pitch(1).tempoPercent = 10;
        const double startSec = positionOf(1);
        const std::int64_t startMs = clock.nowMs();
        tempo::applyTempo(context, context.tempoState, deck(1));
        ASSERT_TRUE(runUntilDone(1));
        EXPECT_EQ(deck(1).transport, deck::Transport::Playing);
        EXPECT_EQ(stretch(1).played, tempo::PlayedFile::Source);
        EXPECT_EQ(stretch(1).appliedTempoPercent, 0);
        EXPECT_EQ(deck(1).lengthMs, kSongSeconds * 1000);
        // Played on without a step, whether or not the excerpt played meanwhile.
        const double elapsed = (clock.nowMs() - startMs) / 1000.0;
        EXPECT_GE(positionOf(1), startSec + elapsed - 0.05);
        EXPECT_LE(positionOf(1), startSec + source(elapsed, 10) + 0.05);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("Tempo not changed: ", 0), 0u) << messages[0];
        EXPECT_NE(messages[0].find(c.why), std::string::npos) << messages[0];
        EXPECT_TRUE(noPartFiles());
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "temp" / "recfin.wav"));
    }
}

TEST_F(TempoChange, ALoadOrASecondChangeStopsTheRunningOneAndItsTool) {
    const std::string marker = dir.file("runs");
    // Each run appends a line; the first whole-track run hangs until it is killed.
    useTool("hangs-first.sh", "echo run >> '" + marker +
                                  "'\n"
                                  "case \"$2\" in *recfin*) [ $(wc -l < '" +
                                  marker +
                                  "') -le 2 ] && sleep 60;; esac\nexec soundstretch \"$@\"");
    loadAndPlay(1, song);
    pitch(1).tempoPercent = 20;
    tempo::applyTempo(context, context.tempoState, deck(1));
    ASSERT_TRUE(toolRuns(marker, 2));
    clock.advance(300);
    EXPECT_TRUE(busy(1));
    // A second change replaces the first: its tool is killed, so only one writes the files.
    pitch(1).tempoPercent = -10;
    const auto replaced = std::chrono::steady_clock::now();
    tempo::applyTempo(context, context.tempoState, deck(1));
    EXPECT_LT(std::chrono::steady_clock::now() - replaced, 5s);
    ASSERT_TRUE(runUntilDone(1));
    EXPECT_EQ(stretch(1).appliedTempoPercent, -10);
    EXPECT_NEAR(deck(1).lengthMs, stretched(kSongSeconds, -10) * 1000, 100);

    // A new track while a change runs: the change ends with it, the deck free at once.
    std::filesystem::remove(marker);
    pitch(1).tempoPercent = 30;
    tempo::applyTempo(context, context.tempoState, deck(1));
    clock.advance(300);
    ASSERT_TRUE(busy(1));
    const auto loading = std::chrono::steady_clock::now();
    deck::loadDeckEntry(context, deck(1), fixtures::cueEntry(song, "Again", "02:00.000"));
    EXPECT_LT(std::chrono::steady_clock::now() - loading, 5s);
    EXPECT_FALSE(busy(1));
    EXPECT_EQ(stretch(1).appliedTempoPercent, 0);
    EXPECT_EQ(pitch(1).tempoPercent, 0);
    EXPECT_TRUE(noPartFiles());
    // Loading leaves the sounding stream alone: the old track plays on until Play.
    clock.advance(500);
    EXPECT_TRUE(deck(1).streams.sounding());
}

TEST_F(TempoChange, SevenMinutesAreStretchedOnlyWhilePaused) {
    loadAndPlay(1, song);
    struct Case {
        std::int32_t lengthMs;
        bool pause;
        bool refused;
    };
    const Case cases[] = {
        {7 * 60000 + 30000, false, true}, // 7:30 playing
        {7 * 60000 + 30000, true, false}, // 7:30 paused
        {7 * 60000 + 1000, false, true},  // 7:01 playing
        {7 * 60000, false, false},        // exactly seven minutes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lengthMs);
        messages.clear();
        if (c.pause) deck::pauseDeck(context, deck(1));
        deck(1).lengthMs = c.lengthMs;
        pitch(1).tempoPos = 30;
        EXPECT_EQ(tempo::pressTempo(context, context.tempoState, deck(1)), !c.refused);
        EXPECT_EQ(stretch(1).tempoRefused, c.refused);
        tempo::moveTempo(context.tempoState, deck(1), 10);
        tempo::releaseTempo(context, context.tempoState, deck(1));
        if (c.refused) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], "Stretching song > 7 min only possible if song paused");
            EXPECT_EQ(pitch(1).tempoPos, 30); // the cursor stays put
            EXPECT_FALSE(busy(1));
        } else {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(pitch(1).tempoPos, 10);
            EXPECT_TRUE(busy(1));
            tempo::abortTempoChange(context, context.tempoState, deck(1));
        }
        if (c.pause) deck::resumeDeck(context, deck(1));
    }
}

TEST_F(TempoChange, TheCursorShowsTheTempoAndTheBpmItWouldGive) {
    loadAndPlay(1, song);
    struct Case {
        float bpmRoot;
        int tempoPos;
        const char* tip;
        const char* label;
    };
    const Case cases[] = {
        {120, 60, "BPM: 132.0 +10 %", "132"}, {120, 73, "BPM: 108.0 -10 %", "108"},
        {120, 67, "Root BPM: 120.0", "120"},  {0, 60, "Root BPM +10 %", "+10"},
        {0, 73, "Root BPM -10 %", "-10"},     {0, 68, "Root BPM", "000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        deck(1).bpmRoot = c.bpmRoot;
        pitch(1).tempoPos = tempo::kTempoRootPos;
        ASSERT_TRUE(tempo::pressTempo(context, context.tempoState, deck(1)));
        EXPECT_EQ(context.tempoState.of(deck(1)).tempoTip, "tempo root");
        tempo::moveTempo(context.tempoState, deck(1), c.tempoPos);
        EXPECT_EQ(context.tempoState.of(deck(1)).tempoTip, c.tip);
        EXPECT_EQ(pitch(1).tempoLabel, c.label);
    }
}

TEST_F(TempoChange, TheCaptionFollowsTheWholeTrackAndComesBackAfterwards) {
    loadAndPlay(1, song);
    recordCaptions();
    context.setStatus("status");
    const std::string restored = context.windowCaption;
    captions.clear();
    pitch(1).tempoPercent = 10;
    tempo::applyTempo(context, context.tempoState, deck(1));
    ASSERT_TRUE(runUntilDone(1));
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), "Loading file..." + restored);
    EXPECT_EQ(captions.back(), restored);
    const auto at = [&](const std::string& caption) {
        return std::find(captions.begin(), captions.end(), caption) - captions.begin();
    };
    // The share decoded only grows, up to the end, and the write's end follows it.
    int lastPercent = -1;
    std::ptrdiff_t lastProgress = -1;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (captions[i].rfind("Done all ", 0) != 0) continue;
        const int percent = std::stoi(captions[i].substr(9));
        EXPECT_GE(percent, lastPercent) << captions[i];
        lastPercent = percent;
        lastProgress = static_cast<std::ptrdiff_t>(i);
    }
    EXPECT_GE(lastPercent, 99);
    EXPECT_GT(at("File all converted..." + restored), lastProgress);
    EXPECT_LT(at("File all converted..." + restored), at("Tempo all done..." + restored));
    EXPECT_LT(at("Opening " + song), lastProgress);

    // A change ended by a load takes its captions along: none turns up afterwards.
    pitch(1).tempoPercent = 20;
    tempo::applyTempo(context, context.tempoState, deck(1));
    clock.advance(100);
    deck::loadDeckEntry(context, deck(1), fixtures::cueEntry(song, "Again", "02:00.000"));
    const std::string afterLoad = context.windowCaption;
    clock.jobs().waitAll();
    clock.advance(10 * tempo::kStretchPollMs);
    EXPECT_EQ(context.windowCaption, afterLoad);
    EXPECT_TRUE(noPartFiles());
}
