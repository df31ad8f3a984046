// A deck's "find" and the one-file detection, with the stretch tool replaced by small scripts
// that fail in each way a tool can, and once with the real tool on a click track. The program
// keeps running while a tool works: the heartbeat ticks and the deck plays on.

#include "deck/DeckOperations.h"
#include "support/AppHarness.h"
#include "tempo/BpmDetection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace corvala;
namespace fixtures = corvala::testing;
using namespace std::chrono_literals;

namespace {

// Play leaves the heartbeat to its 500 ms watchdog: the first ticks come after it.
constexpr int kFirstTicksMs = 700;

// A click (a short decaying 1 kHz burst) on every beat.
std::string writeClickTrack(const fixtures::TempDir& dir, double bpm, double seconds) {
    constexpr int kRate = 44100;
    const auto frames = static_cast<std::int64_t>(seconds * kRate);
    std::vector<float> samples(frames * 2);
    const double beat = 60.0 / bpm;
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        const double sinceBeat = std::fmod(t, beat);
        const double value = sinceBeat < 0.05
                                 ? 0.6 * std::sin(2 * M_PI * 1000 * t) * std::exp(-sinceBeat * 40)
                                 : 0.0;
        samples[2 * i] = samples[2 * i + 1] = static_cast<float>(value);
    }
    const std::string path = dir.file("click.wav");
    return fixtures::writeAudio(path, fixtures::FixtureFormat::Wav16, kRate, 2, samples) ? path
                                                                                         : "";
}

// A stand-in tool: a shell script written into the test's folder.
std::string writeTool(const fixtures::TempDir& dir, const std::string& name,
                      const std::string& body) {
    const auto path = dir.path() / name;
    fixtures::writeFile(path, "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
}

std::string printsBpm(const std::string& value) {
    return "i=0; while [ $i -lt 9 ]; do echo \"line $i\"; i=$((i+1)); done\n"
           "echo \"Detected BPM rate " +
           value + "\"";
}

class BpmDetection : public ::testing::Test, protected fixtures::AppHarness {
  protected:
    BpmDetection() {
        std::filesystem::create_directories(dir.path() / "temp");
        std::filesystem::create_directories(dir.path() / "list");
    }
    ~BpmDetection() override { unsetenv("CORVALA_SOUNDSTRETCH"); }

    void useTool(const std::string& path) { setenv("CORVALA_SOUNDSTRETCH", path.c_str(), 1); }
    deck::DeckState& deck(int number) { return context.deck(number); }
    tempo::DeckBpm& bpmOf(int number) { return context.tempoState.of(deck(number)); }

    void loadAndPlay(int number, const std::string& path) {
        ASSERT_FALSE(path.empty());
        deck::loadDeckEntry(context, deck(number), fixtures::cueEntry(path, "Song", "00:30.000"));
        deck::playDeck(context, deck(number));
        clock.advance(kFirstTicksMs);
    }

    // Lets the program's clock run a poll, then waits for the deck's detection job, however
    // slowly it is scheduled; its end (posted to the clock) has been taken when the poll after
    // it has run. True when the deck's detection ended.
    bool runUntilDetected(int number) {
        clock.advance(tempo::kBpmPollMs);
        if (const auto& job = bpmOf(number).bpmJob) clock.jobs().wait(job->job());
        clock.advance(tempo::kBpmPollMs);
        return !bpmOf(number).toolBusy;
    }

    bool tempFolderEmpty() {
        for (const auto& item : std::filesystem::directory_iterator(dir.path() / "temp"))
            if (item.path().extension() == ".part") return false;
        return true;
    }
};

} // namespace

TEST_F(BpmDetection, AFailingToolLeavesTheDeckPlayingAndSaysWhy) {
    struct Case {
        const char* name;
        std::string body; // empty: no tool at that path
        const char* why;
    };
    const Case cases[] = {
        {"missing", "", "cannot be started"},
        {"exits", "echo broken >&2; exit 3", "exit code 3"},
        {"garbage",
         "i=0; while [ $i -lt 12 ]; do echo 'no numbers in here at all'; "
         "i=$((i+1)); done",
         "gave no BPM"},
        {"short", "echo Detected BPM rate 128.0", "gave no BPM"},
        {"crashes", "kill -9 $$", "stopped abnormally"},
    };
    loadAndPlay(1, fixtures::writeSine(dir, "song.wav", fixtures::FixtureFormat::Wav16, 44100, 2,
                                       44100 * 40));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deck(1).bpmRoot = 99;
        useTool(c.body.empty() ? dir.file("no-such-tool")
                               : writeTool(dir, std::string(c.name) + ".sh", c.body));
        const float before = deck(1).timeSec;
        tempo::detectBpm(context, context.library, context.tempoState, deck(1));
        ASSERT_TRUE(runUntilDetected(1));
        EXPECT_EQ(deck(1).transport, deck::Transport::Playing);
        EXPECT_GT(deck(1).timeSec, before);
        EXPECT_EQ(deck(1).bpmRoot, 0);
        EXPECT_EQ(deck(1).bpmText, "000");
        EXPECT_EQ(bpmOf(1).tempoTip.rfind("No BPM finded...\n", 0), 0u) << bpmOf(1).tempoTip;
        EXPECT_NE(bpmOf(1).tempoTip.find(c.why), std::string::npos) << bpmOf(1).tempoTip;
        EXPECT_TRUE(tempFolderEmpty());
    }
}

TEST_F(BpmDetection, TheProgramRunsOnWhileTheToolWorksAndASecondFindWaits) {
    loadAndPlay(1, fixtures::writeSine(dir, "one.wav", fixtures::FixtureFormat::Wav16, 44100, 2,
                                       44100 * 40));
    loadAndPlay(2, fixtures::writeSine(dir, "two.wav", fixtures::FixtureFormat::Wav16, 44100, 2,
                                       44100 * 40));
    const std::string marker = dir.file("second-run");
    useTool(writeTool(dir, "slow.sh",
                      "[ -e '" + marker + "' ] && exit 9; touch '" + marker + "'; sleep 1\n" +
                          printsBpm("40.0")));
    tempo::detectBpm(context, context.library, context.tempoState, deck(1));
    const float one = deck(1).timeSec, two = deck(2).timeSec;
    // A playing deck's excerpt starts where it plays.
    EXPECT_NEAR(bpmOf(1).excerptStartSec, one, 0.05);
    // The find again while the first runs: ignored, so no second tool writes the excerpt.
    tempo::detectBpm(context, context.library, context.tempoState, deck(1));
    clock.advance(400);
    EXPECT_TRUE(bpmOf(1).toolBusy);
    EXPECT_NEAR(deck(1).timeSec - one, 0.4, 0.1);
    EXPECT_NEAR(deck(2).timeSec - two, 0.4, 0.1);
    ASSERT_TRUE(runUntilDetected(1));
    EXPECT_EQ(deck(1).bpmRoot, 80);
    EXPECT_EQ(deck(1).bpmText, "080");
    EXPECT_EQ(bpmOf(1).tempoTip, "Root BPM: 080.0");
    EXPECT_EQ(context.windowCaption, "BPM detected : 080.0");
}

TEST_F(BpmDetection, AHangingToolIsStoppedByCancelAndByShutDown) {
    const std::string song =
        fixtures::writeSine(dir, "song.wav", fixtures::FixtureFormat::Wav16, 44100, 2, 44100 * 40);
    useTool(writeTool(dir, "hangs.sh", "sleep 60"));
    std::thread canceller([this] {
        std::this_thread::sleep_for(500ms);
        tempo::cancelBpmNow(context.tempoState);
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(tempo::detectBpmNow(context, context.tempoState, song), 0);
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_FALSE(bpmOf(1).toolBusy);

    // A deck's detection still running when the program goes ends with it.
    loadAndPlay(1, song);
    tempo::detectBpm(context, context.library, context.tempoState, deck(1));
    clock.advance(200);
    EXPECT_TRUE(bpmOf(1).toolBusy);
    const auto stopping = std::chrono::steady_clock::now();
    tempo::stopBpmJobs(context.tempoState);
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 10s);
    EXPECT_FALSE(bpmOf(1).toolBusy);
    EXPECT_TRUE(tempFolderEmpty());
    clock.advance(200); // the poll is stopped with it
    EXPECT_EQ(deck(1).transport, deck::Transport::Playing);
}

TEST_F(BpmDetection, TheRealToolFindsAClickTrackTempoAndTheListsKeepIt) {
    const std::string track = writeClickTrack(dir, 120, 40);
    ASSERT_FALSE(track.empty());
    library::LibraryEntry entry;
    entry.path = track;
    entry.title = "Click";
    entry.duration = "00:40.000";
    entry.bpm = "000.0";
    context.library.catalog.entries.push_back({"clicks", ".ldj", "", "", ""});
    context.library.selectedListRow = 1;
    context.library.list = {"clicks", library::ListKind::Library, "", {entry}};
    context.cue.catalog.names.push_back("queue");
    context.cue.selectedCueListRow = 1;
    context.cue.list.entries.push_back(cue::cueEntryFrom(entry, "clicks"));

    EXPECT_NEAR(tempo::detectBpmNow(context, context.tempoState, track), 120, 1);

    loadAndPlay(1, track);
    tempo::detectBpm(context, context.library, context.tempoState, deck(1));
    ASSERT_TRUE(runUntilDetected(1));
    EXPECT_NEAR(deck(1).bpmRoot, 120, 1);
    const std::string text = context.library.list.entries[0].bpm;
    EXPECT_NEAR(std::stof(text), 120, 1);
    EXPECT_EQ(context.cue.list.entries[0].bpm, text);
    EXPECT_NE(fixtures::readFile(dir.path() / "list" / "clicks.ldj").find(text), std::string::npos);
    EXPECT_NE(fixtures::readFile(dir.path() / "list" / "queue.cdj").find(text), std::string::npos);
}

TEST_F(BpmDetection, TheExcerptsCaptionsReachTheWindowInOrder) {
    const std::string song =
        fixtures::writeSine(dir, "song.wav", fixtures::FixtureFormat::Wav16, 44100, 2, 44100 * 40);
    useTool(writeTool(dir, "prints.sh", printsBpm("40.0")));
    recordCaptions();
    loadAndPlay(2, song);
    context.setStatus("status");
    const std::string restored = context.windowCaption;
    captions.clear();
    tempo::detectBpm(context, context.library, context.tempoState, deck(2));
    ASSERT_TRUE(runUntilDetected(2));
    // Deck 2 says more while the excerpt is written; its end gives the caption back.
    const std::vector<std::string> expected{"Loading file ..." + restored,
                                            "Opening " + song,
                                            "Creating temp BMP",
                                            "Writing wave header",
                                            "Complete stretch...",
                                            "Complete and saving stretch ...",
                                            "File temp converted ..." + restored,
                                            "BPM detected : 080.0"};
    EXPECT_EQ(captions, expected);
    // Nothing of the finished job turns up later.
    clock.advance(500);
    EXPECT_EQ(captions.back(), "BPM detected : 080.0");
}
