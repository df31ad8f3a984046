// From a folder into a list and onto a deck: every file the decks can play is measured when it
// is added (tracker modules too), and its BPM is found unless the faster run skips it.

#include "deck/DeckOperations.h"
#include "library/FolderScan.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace corvala;
namespace fixtures = corvala::testing;

namespace {

class AddedTrack : public ::testing::Test, protected fixtures::AppHarness {
  protected:
    AddedTrack() {
        std::filesystem::create_directories(dir.path() / "temp");
        std::filesystem::create_directories(music);
        EXPECT_TRUE(fixtures::writeBytes((music / "tiny.mod").string(), fixtures::tinyModBytes()));
        fixtures::writeSine(dir, "music/tone.wav", fixtures::FixtureFormat::Wav16, 44100, 2,
                            44100 * 3);
        // A stand-in for the stretch tool that always reads 64 BPM.
        const auto tool = dir.path() / "tool.sh";
        fixtures::writeFile(tool, "#!/bin/sh\ni=0; while [ $i -lt 9 ]; do echo; i=$((i+1)); done\n"
                                  "echo 'Detected BPM rate 64.0'\n");
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        setenv("CORVALA_SOUNDSTRETCH", tool.c_str(), 1);
    }
    ~AddedTrack() override { unsetenv("CORVALA_SOUNDSTRETCH"); }

    // One whole run of the add panel over the folder, into a new list.
    const std::vector<library::LibraryEntry>& addFolder(bool skipBpm) {
        auto& adder = context.library.adder;
        adder.folder = music.string();
        adder.listName = skipBpm ? "fast" : "slow";
        adder.skipBpm = skipBpm;
        adder.items = library::listFolderItems(adder.folder);
        library::beginRun(adder, false);
        EXPECT_EQ(library::startFolderRun(adder, context.library.catalog,
                                          context.library.selectedListRow),
                  library::RunStart::Started);
        while (!library::addNextFile(adder, engine).finished) {
        }
        return context.library.list.entries;
    }

    const library::LibraryEntry& entryNamed(const std::string& name) {
        for (const auto& entry : context.library.list.entries)
            if (entry.path == (music / name).string()) return entry;
        static const library::LibraryEntry none;
        ADD_FAILURE() << name << " is not in the list";
        return none;
    }

    std::filesystem::path music = dir.path() / "music";
};

} // namespace

TEST_F(AddedTrack, ModulesAreMeasuredAndPlayedAndBpmIsFoundUnlessSkipped) {
    ASSERT_EQ(addFolder(true).size(), 2u);
    const library::LibraryEntry module = entryNamed("tiny.mod");
    EXPECT_NE(module.duration, library::kFailedDuration);
    EXPECT_TRUE(library::keptOnSave(module));
    EXPECT_EQ(module.bpm, "000.0");
    EXPECT_EQ(entryNamed("tone.wav").duration, "00:03.000");

    auto& deck = context.deck(1);
    deck::loadDeckEntry(context, deck, cue::cueEntryFrom(module, "fast"));
    EXPECT_EQ(deck.filePath, module.path);
    EXPECT_GT(deck.lengthMs, 0);
    deck::playDeck(context, deck);
    clock.advance(700);
    EXPECT_EQ(deck.transport, deck::Transport::Playing);
    EXPECT_GT(deck.timeSec, 0);

    // The slower run asks the tool for each file: 64 read as 128 once doubled for the list.
    ASSERT_EQ(addFolder(false).size(), 2u);
    EXPECT_EQ(entryNamed("tone.wav").bpm, "128.0");
    EXPECT_EQ(entryNamed("tiny.mod").bpm, "128.0");
}
