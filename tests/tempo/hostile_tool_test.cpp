// The stretch tool behaving badly, through small scripts standing in for it: a tool that prints
// without end is read for its result line only, and one that hangs is ended once its time is up,
// whether it waits with its input unread or prints on meanwhile. A deck's "find" says so, a
// press on a busy "find" stops the tool on request, and a failed tempo change leaves the tempo
// cursor at the tempo the deck plays.

#include "deck/DeckOperations.h"
#include "support/AppHarness.h"
#include "tempo/StretchTool.h"
#include "tempo/TempoCursor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

using namespace corvala;
namespace fixtures = corvala::testing;
using namespace std::chrono_literals;

namespace {

constexpr int kFirstTicksMs = 700;

std::string nineLinesThenBpm() {
    return "i=0; while [ $i -lt 9 ]; do echo \"line $i\"; i=$((i+1)); done\n"
           "echo \"Detected BPM rate 128.0\"\n";
}

class HostileTool : public ::testing::Test, protected fixtures::AppHarness {
  protected:
    HostileTool() {
        std::filesystem::create_directories(dir.path() / "temp");
        std::filesystem::create_directories(dir.path() / "list");
    }
    ~HostileTool() override { unsetenv("CORVALA_SOUNDSTRETCH"); }

    void useTool(const std::string& name, const std::string& body) {
        const auto path = dir.path() / name;
        fixtures::writeFile(path, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        setenv("CORVALA_SOUNDSTRETCH", path.c_str(), 1);
    }

    deck::DeckState& deck() { return context.deck(1); }
    tempo::DeckBpm& bpm() { return context.tempoState.of(deck()); }

    void loadAndPlay() {
        const std::string song = fixtures::writeSine(
            dir, "song.wav", fixtures::FixtureFormat::Wav16, 44100, 2, 44100 * 40);
        deck::loadDeckEntry(context, deck(), fixtures::cueEntry(song, "Song", "00:40.000"));
        deck::playDeck(context, deck());
        clock.advance(kFirstTicksMs);
    }

    // Lets the program's clock poll until the deck's tool is no longer busy, in wall time up to
    // `most`. True when it ended.
    bool findEnds(std::chrono::seconds most) {
        const auto until = std::chrono::steady_clock::now() + most;
        while (bpm().toolBusy && std::chrono::steady_clock::now() < until) {
            clock.advance(tempo::kBpmPollMs);
            std::this_thread::sleep_for(10ms); // the song plays on, not to its end
        }
        return !bpm().toolBusy;
    }

    const std::atomic<bool> never{false};
};

} // namespace

// 64 MB of output: all but the first lines are read and dropped.
TEST_F(HostileTool, OnlyTheResultLinesOfAnEndlessOutputAreKept) {
    struct Case {
        const char* name;
        std::string body;
        bool bpmFound;
    };
    const Case cases[] = {
        {"lines after the result", nineLinesThenBpm() + "yes 'more and more' | head -c 64000000",
         true},
        {"one endless line", "head -c 64000000 /dev/zero | tr '\\0' x", false},
        {"lines before the result", "yes 'no result here' | head -c 64000000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useTool("prints.sh", c.body);
        const tempo::ToolRun run = tempo::runStretchTool({"in.wav", "-bpm"}, never, 60s);
        EXPECT_EQ(run.end, tempo::ToolRun::End::Finished);
        EXPECT_LE(run.output.size(), 4096u);
        EXPECT_EQ(tempo::readBpmOutput(run.output).has_value(), c.bpmFound)
            << run.output.substr(0, 80);
        if (c.bpmFound) {
            EXPECT_EQ(*tempo::readBpmOutput(run.output), 128.0f);
        }
    }
}

// A tool out of time is killed: one that sleeps, one that prints on, one that leaves its input
// unread while it is fed.
TEST_F(HostileTool, AToolOutOfTimeIsEndedAndSaysHowLongItHad) {
    struct Case {
        const char* name;
        std::string body;
        bool fed;
    };
    const Case cases[] = {
        {"sleeps", "sleep 60", false},
        {"prints on", "yes 'still working'", false},
        {"reads nothing", "sleep 60", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useTool("hangs.sh", c.body);
        const std::string block(1 << 16, '\0');
        const tempo::ToolFeed feed = [&](const tempo::ToolInput& input) {
            for (int i = 0; i < 1000 && input(block.data(), block.size()); ++i) {
            }
        };
        const auto started = std::chrono::steady_clock::now();
        const tempo::ToolRun run =
            c.fed ? tempo::runStretchToolFed({"stdin", "out.wav"}, feed, never, 300ms)
                  : tempo::runStretchTool({"in.wav", "-bpm"}, never, 300ms);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
        EXPECT_EQ(run.end, tempo::ToolRun::End::TimedOut);
        EXPECT_LE(run.output.size(), 4096u);
        EXPECT_EQ(tempo::toolRunFailure(run),
                  "The stretch tool was stopped: it worked more than 1 s");
    }
}

TEST(ToolLimit, GrowsWithTheAudio) {
    const tempo::ToolLimit limit;
    EXPECT_EQ(limit.forAudio(0), limit.base);
    EXPECT_GT(limit.forAudio(600), limit.forAudio(30));
    EXPECT_EQ(limit.forAudio(600) - limit.base, 20 * (limit.forAudio(30) - limit.base));
}

// A deck's "find" on a hung tool ends when its time is up, and the tip says why.
TEST_F(HostileTool, AHungFindEndsAndSaysSo) {
    context.tempoState.toolLimit = {300ms, 0.0};
    useTool("hangs.sh", "sleep 60");
    loadAndPlay();
    tempo::detectBpm(context, context.library, context.tempoState, deck());
    ASSERT_TRUE(findEnds(20s));
    EXPECT_NE(bpm().tempoTip.find("worked more than 1 s"), std::string::npos) << bpm().tempoTip;
    EXPECT_EQ(deck().transport, deck::Transport::Playing);
}

// The busy "find" pressed again stops the tool when asked to.
TEST_F(HostileTool, ABusyFindCanBeStopped) {
    const std::string started = dir.file("started");
    useTool("hangs.sh", "touch '" + started + "'; sleep 60");
    loadAndPlay();
    tempo::detectBpm(context, context.library, context.tempoState, deck());
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!std::filesystem::exists(started) && std::chrono::steady_clock::now() < until)
        clock.advance(tempo::kBpmPollMs);
    ASSERT_TRUE(bpm().toolBusy);
    const auto stopping = std::chrono::steady_clock::now();
    tempo::cancelDeckTool(context.tempoState, deck());
    ASSERT_TRUE(findEnds(20s));
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 10s);
    EXPECT_NE(bpm().tempoTip.find("BPM detection cancelled"), std::string::npos) << bpm().tempoTip;
}

// The tempo cursor dragged to +37 and released; the change fails: the cursor, its percent and
// its texts go back to the tempo the deck plays at.
TEST_F(HostileTool, AFailedTempoChangeLeavesTheCursorAtTheTempoHeard) {
    useTool("fails.sh", "exit 3");
    loadAndPlay();
    tempo::DeckPitch& pitch = context.tempoState.pitchOf(deck());
    ASSERT_TRUE(tempo::pressTempo(context, context.tempoState, deck()));
    tempo::moveTempo(context.tempoState, deck(), tempo::tempoPosFor(37));
    ASSERT_EQ(pitch.tempoPercent, 37);
    tempo::releaseTempo(context, context.tempoState, deck());
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (bpm().toolBusy && std::chrono::steady_clock::now() < until)
        clock.advance(tempo::kStretchPollMs);
    ASSERT_FALSE(bpm().toolBusy);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("Tempo not changed: ", 0), 0u);
    EXPECT_EQ(context.tempoState.stretchOf(deck()).appliedTempoPercent, 0);
    EXPECT_EQ(pitch.tempoPercent, 0);
    EXPECT_EQ(pitch.tempoPos, tempo::kTempoRootPos);
    EXPECT_EQ(pitch.tempoLabel, "");
    EXPECT_EQ(bpm().tempoTip, "tempo root");
    EXPECT_EQ(tempo::tempoPercentAt(tempo::tempoPosFor(-20)), -20)
        << "the cursor has a place for it";
}
