// Start-up and shut-down on a real data folder: the window plan, the cue list and first deck
// loads, the function keys, and what shut-down leaves behind.

#include "app/FunctionKeys.h"
#include "app/Startup.h"
#include "context/MessageFit.h"
#include "cue/view/CueActions.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <Qt>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace corvala;
using corvala::testing::AppHarness;
using corvala::testing::FixtureFormat;
using corvala::testing::writeFile;
namespace fs = std::filesystem;

namespace {

// Drives start-up and shut-down against a temporary data folder through the harness's context: the
// window-plan cases call pure functions, while the StartUp cases write a cue catalog
// (`cuename.ndj`, a "Cue list" header followed by one list name per line) and `.cdj` lists, then
// call `openFilesAtStart`, `loadCueListAtStart`, `handleFunctionKey` and `shutDown` in that order.
// A `Restart` harness reopened on the same data root reads back only what reached the disk. The
// harness clock is advanced to let delayed cue saves happen. `shutDown` writes nothing unless
// `startupComplete` is set.
TEST(WindowPlan, FollowsTheDesktopAndTheSavedSize) {
    // The desktop and saved sizes go in, and the expected plan comes out; a saved size of 0x0
    // means nothing was saved.
    struct Case {
        int desktopWidth, desktopHeight, savedWidth, savedHeight;
        int width, height;
        bool maximised, centred, settledAtOnce, warn;
    };
    // With nothing saved, 1280x1024 gives 1264x1000 (16 narrower, 24 shorter), while 1920x1080
    // gives a centred 1300x1000. A saved 1500x900 is used as it is. 800x600 is taken whole,
    // maximised and warned about.
    const Case cases[] = {
        {1280, 1024, 0, 0, 1264, 1000, false, false, false, false},
        {1024, 768, 0, 0, 1008, 708, false, false, false, false},
        {1920, 1080, 0, 0, 1300, 1000, false, true, true, false},
        {1920, 1080, 1500, 900, 1500, 900, false, true, true, false},
        {1280, 720, 0, 0, 1264, 660, true, false, true, false},
        {800, 600, 0, 0, 800, 600, true, false, true, true},
    };
    for (const auto& c : cases) {
        const auto plan =
            app::planWindow(c.desktopWidth, c.desktopHeight, c.savedWidth, c.savedHeight);
        // Set after the plan is made, so that each failed expectation names the desktop it came
        // from.
        SCOPED_TRACE(std::to_string(c.desktopWidth) + "x" + std::to_string(c.desktopHeight));
        EXPECT_EQ(plan.width, c.width);
        EXPECT_EQ(plan.height, c.height);
        EXPECT_EQ(plan.maximised, c.maximised);
        EXPECT_EQ(plan.centred, c.centred);
        EXPECT_EQ(plan.settledAtOnce, c.settledAtOnce);
        EXPECT_EQ(plan.warnSmallScreen, c.warn);
    }
}

// Each saved size is fitted first, then planned on a 1920x1080 desktop, which must never yield a
// window larger than that desktop.
TEST(WindowPlan, ASavedSizeIsFittedToTheScreenBeforeUse) {
    struct Case {
        app::SavedSize saved, available, fitted;
    };
    // Each side is clamped to the available area on its own. A size too small is raised to 800x500
    // but no further than the available area (640x400). A negative side becomes 0 while the other
    // side is kept.
    const Case cases[] = {
        {{0, 0}, {1920, 1040}, {0, 0}},                 // not saved: the plan chooses
        {{1500, 900}, {1920, 1040}, {1500, 900}},       // fits as it is
        {{100000, 100000}, {1920, 1040}, {1920, 1040}}, // far beyond any screen
        {{100000, 900}, {1920, 1040}, {1920, 900}},     // one side too large
        {{10, 10}, {1920, 1040}, {800, 500}},           // too small to use
        {{-5, 700}, {1920, 1040}, {0, 700}},            // damaged: as if not saved
        {{1500, 900}, {1024, 568}, {1024, 568}},        // a small screen
        {{10, 10}, {640, 400}, {640, 400}},             // smaller than the smallest window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.saved.width) + "x" + std::to_string(c.saved.height) + " on " +
                     std::to_string(c.available.width));
        const app::SavedSize fitted = app::fitSavedSize(c.saved, c.available);
        EXPECT_EQ(fitted.width, c.fitted.width);
        EXPECT_EQ(fitted.height, c.fitted.height);
        const auto plan = app::planWindow(1920, 1080, fitted.width, fitted.height);
        EXPECT_LE(plan.width, 1920);
        EXPECT_LE(plan.height, 1080);
    }
}

// The constructor creates the list folder so that every write through `writeList` lands in an
// existing folder.
class StartUp : public ::testing::Test, protected AppHarness {
  protected:
    StartUp() { fs::create_directories(context.dataPath("list")); }

    void writeList(const std::string& relative, const std::string& content) {
        // Opened in binary so that the "\r\n" line ends the list formats use are written exactly
        // as given.
        std::ofstream(context.dataPath(relative), std::ios::binary) << content;
    }
    std::string cueLine(const std::string& path, const std::string& title) {
        // One cue line: path first, title third, length fourth and BPM ninth, all split on ";".
        // This is why a path holding ";" cannot be listed.
        return path + ";Crate;" + title + ";00:03.000;Artist;2001;House;;124.0;Album;\r\n";
    }
    std::string track(const std::string& name) {
        // A three-second 44.1 kHz stereo 16-bit WAV sine in the temporary folder; the return value
        // is its path, which is what a cue line stores.
        return corvala::testing::writeSine(dir, name, FixtureFormat::Wav16, 44100, 2, 3 * 44100);
    }
};

TEST_F(StartUp, LoadsTheFirstTwoEntriesOfTheSavedCueList) {
    // Catalog rows count from 1 below the header, so `cueListNamesRow` 2 selects "Peak".
    writeList("list/cuename.ndj", "Cue list\r\nWarm up\r\nPeak\r\n");
    writeList("list/Peak.cdj",
              "Path of titles;From List;3 Cue Songs.;\r\n" + cueLine(track("a.wav"), "First") +
                  cueLine(track("b.wav"), "Second") + cueLine(track("c.wav"), "Third"));
    struct Case {
        int savedRow;
        const char* deck1;
        const char* deck2;
        int selected;
    };
    // The saved row picks the entry for deck 1 and the next one for deck 2. Row 3, the last, puts
    // "Third" on both decks. Rows 0 and 9 lie outside the list and fall back to row 1, and
    // `selectedCueRow` follows the row that was actually used.
    for (auto c : {Case{0, "First", "Second", 1}, Case{2, "Second", "Third", 2},
                   Case{3, "Third", "Third", 3}, Case{9, "First", "Second", 1}}) {
        context.settings.cueListNamesRow = 2;
        context.settings.cueRow = c.savedRow;
        app::loadCueListAtStart(context);
        EXPECT_EQ(context.cue.list.titleHeader, "3 Cue Songs.");
        EXPECT_EQ(context.deck(1).title, c.deck1) << c.savedRow;
        EXPECT_EQ(context.deck(2).title, c.deck2) << c.savedRow;
        EXPECT_EQ(context.cue.selectedCueRow, c.selected);
        EXPECT_TRUE(context.cue.moveMode);
    }
    // None of the four loads reports anything, since every track exists.
    EXPECT_TRUE(messages.empty());
}

TEST_F(StartUp, BrokenCueListsLeaveTheDecksEmptyAndTheProgramRunning) {
    struct Case {
        const char* catalog;
        const char* list;
        const char* header;
        std::size_t entries;
    };
    // Each broken shape still leaves an empty entry list. The header is whatever the file says,
    // even when it disagrees with the count, as in "7 Cue Songs." with no lines; blank, ";;;" and
    // whitespace-only lines produce no entries.
    const Case cases[] = {
        {nullptr, nullptr, "0 Cue Songs.", 0}, // no catalog at all: an empty "Cue 1"
        {"Cue list\r\nGone\r\n", nullptr, "No Cue title of songs", 0}, // its file is missing
        {"Cue list\r\nSet\r\n", "", "", 0},                            // an empty file
        {"Cue list\r\nSet\r\n", "Path of titles;From List;7 Cue Songs.;\r\n", "7 Cue Songs.", 0},
        {"Cue list\r\nSet\r\n", "Path of titles;From List;2 Cue Songs.;\r\n\r\n;;;\r\n   \r\n",
         "2 Cue Songs.", 0},
    };
    for (const auto& c : cases) {
        // The catalog is removed each round so that the first case really has none. `Set.cdj`,
        // once written, stays on disk for the later cases.
        fs::remove(context.dataPath("list/cuename.ndj"));
        if (c.catalog) writeList("list/cuename.ndj", c.catalog);
        if (c.list) writeList("list/Set.cdj", c.list);
        // Reset so that the list loaded in one case cannot carry over into the next.
        context.cue = {};
        app::loadCueListAtStart(context);
        EXPECT_EQ(context.cue.list.titleHeader, c.header);
        EXPECT_EQ(context.cue.list.entries.size(), c.entries);
        EXPECT_TRUE(context.deck(1).filePath.empty());
        EXPECT_EQ(context.cue.selectedCueRow, 0);
    }
}

// A missing file fails only its own deck: one message names the path, and loading moves on to deck
// 2.
TEST_F(StartUp, AMissingTrackIsReportedAndTheOtherDeckStillLoads) {
    writeList("list/cuename.ndj", "Cue list\r\nSet\r\n");
    writeList("list/Set.cdj", "Path of titles;From List;2 Cue Songs.;\r\n" +
                                  cueLine(dir.file("gone.wav"), "Gone") +
                                  cueLine(track("b.wav"), "Here"));
    app::loadCueListAtStart(context);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], dir.file("gone.wav") + " does not exist or driver not mounted...");
    EXPECT_TRUE(context.deck(1).title.empty());
    EXPECT_EQ(context.deck(2).title, "Here");
}

TEST_F(StartUp, FilesGivenAtStartBecomeTheCommandLineCueListAndLoadTheDecks) {
    // "Command line" already sits between "Set" and "Peak", so the test can check that the earlier
    // list is replaced in place.
    writeList("list/cuename.ndj", "Cue list\r\nSet\r\nCommand line\r\nPeak\r\n");
    writeList("list/Set.cdj",
              "Path of titles;From List;1 Cue Songs.;\r\n" + cueLine(track("set.wav"), "Set song"));
    const std::string first = track("first.wav"), second = track("second.wav");
    const std::string unlistable = track("a;b.wav"); // ";" would split its list line
    writeFile(dir.path() / "notes.mp3", "not audio at all");
    context.settings.cueListNamesRow = 2;
    context.settings.cueRow = 1;

    // A file manager passes absolute paths, a shell often relative ones.
    const fs::path workingFolder = fs::current_path();
    // The relative names in the call are resolved against the working folder, so it is changed for
    // the call and restored at once, before any assertion can stop the test.
    fs::current_path(dir.path());
    // Only `first` and "second.wav" are playable. The others are missing, hold a ";", or are not
    // audio, and they are reported together in the order given, each under the name it was given.
    app::openFilesAtStart(context, {first, "gone.wav", unlistable, "notes.mp3", "second.wav"});
    fs::current_path(workingFolder);
    app::loadCueListAtStart(context);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "Files skipped, they cannot be played:\ngone.wav\n" + unlistable + "\nnotes.mp3");
    // The list of an earlier start is replaced where it stands, never listed twice.
    EXPECT_EQ(context.cue.catalog.names, (std::vector<std::string>{"Set", "Command line", "Peak"}));
    // The selection moves to the "Command line" list, row 2 of the catalog, so the load that
    // follows uses the files just given rather than "Set".
    EXPECT_EQ(context.cue.selectedCueListRow, 2);
    ASSERT_EQ(context.cue.list.entries.size(), 2u);
    EXPECT_EQ(context.cue.list.entries[0].fromList, "Command line");
    EXPECT_EQ(context.deck(1).filePath, first);
    EXPECT_EQ(context.deck(2).filePath, second);
    // With no title in the file, the title falls back to the file name.
    EXPECT_EQ(context.deck(1).title, "first.wav");
}

TEST_F(StartUp, NoPlayableFileGivenKeepsTheSavedCueList) {
    writeList("list/cuename.ndj", "Cue list\r\nSet\r\n");
    writeList("list/Set.cdj",
              "Path of titles;From List;1 Cue Songs.;\r\n" + cueLine(track("set.wav"), "Set song"));
    context.settings.cueListNamesRow = 1;
    // A folder and a missing file give nothing to play, so no "Command line" list is made, the
    // catalog stays as it was, and "Set" still loads.
    app::openFilesAtStart(context, {dir.path().string(), dir.file("gone.flac")});
    app::loadCueListAtStart(context);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(context.cue.catalog.names, std::vector<std::string>{"Set"});
    EXPECT_EQ(context.deck(1).title, "Set song");
}

// Names ending in blanks are kept exactly, in the cue list's file too, and load at the next
// start.
TEST_F(StartUp, AFileNameEndingInABlankIsStoredAsItIs) {
    // Blanks at both ends of a name, and before the extension, test that no trimming happens when
    // the name is written or read back.
    const std::string one = track("song.wav "), two = track("  two .wav  ");
    app::openFilesAtStart(context, {one, two});
    EXPECT_TRUE(messages.empty()) << messages.front();
    const std::string file = corvala::testing::readFile(dir.path() / "list/Command line.cdj");
    // The path must start a line and be followed directly by ";", which proves the trailing blank
    // was written.
    EXPECT_NE(file.find("\n" + one + ";"), std::string::npos) << file;
    app::loadCueListAtStart(context);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(context.deck(1).filePath, one);
    EXPECT_EQ(context.deck(2).filePath, two);
}

// Ten thousand unplayable files: the box shows the first of them and the count of the rest,
// the session log all of them.
TEST_F(StartUp, TenThousandSkippedFilesFitTheirBoxAndAllReachTheLog) {
    // All ten thousand paths are missing, so each one is skipped and the message grows with every
    // file.
    std::vector<std::string> files;
    for (int i = 1; i <= 10000; ++i)
        files.push_back(dir.file("gone " + std::to_string(i) + ".wav"));
    app::openFilesAtStart(context, files);
    ASSERT_EQ(messages.size(), 1u);
    const auto shown = context::messageLines(messages[0]);
    // The box keeps `kBoxLines` lines of the message and adds one summary line, whose count is the
    // message lines left out.
    EXPECT_EQ(shown.size(), context::kBoxLines + 1);
    EXPECT_EQ(shown.back(), "... and 9981 more lines (the whole message is in the session log)");
    // One log entry more than the number of files, and the last is a "Note" entry holding the last
    // path, so the log carries the full list that the box cut short.
    ASSERT_EQ(context.log.entries.size(), 10001u);
    EXPECT_EQ(context.log.entries.back()[0], "Note");
    EXPECT_EQ(context.log.entries.back()[1], files.back());
}

TEST_F(StartUp, FunctionKeysPlayPauseAndResumeEachDeck) {
    writeList("list/cuename.ndj", "Cue list\r\nSet\r\n");
    writeList("list/Set.cdj", "Path of titles;From List;2 Cue Songs.;\r\n" +
                                  cueLine(track("a.wav"), "One") + cueLine(track("b.wav"), "Two"));
    app::loadCueListAtStart(context);
    using deck::Transport;
    const std::pair<int, Transport> presses[] = {{Qt::Key_F1, Transport::Playing},
                                                 {Qt::Key_F1, Transport::Paused},
                                                 {Qt::Key_F1, Transport::Playing}};
    // Each F1 press flips deck 1 between playing and paused, starting from the loaded, stopped
    // deck.
    for (auto [key, expected] : presses) {
        EXPECT_TRUE(app::handleFunctionKey(context, key));
        EXPECT_EQ(context.deck(1).transport, expected);
    }
    EXPECT_TRUE(app::handleFunctionKey(context, Qt::Key_F2));
    EXPECT_EQ(context.deck(2).transport, Transport::Playing);
    // Keys with no deck action return false, so the caller can pass them on.
    EXPECT_FALSE(app::handleFunctionKey(context, Qt::Key_F12));
    EXPECT_FALSE(app::handleFunctionKey(context, Qt::Key_A));
}

TEST_F(StartUp, ShutDownWritesTheSettingsAndRemovesTheTemporaryFiles) {
    // Ten names make up the recording and reverse scratch set that shut-down clears; `keep.txt`
    // checks that nothing else in the folder is touched.
    fs::create_directories(context.dataPath("temp"));
    const char* temporary[] = {"recfin.wav",  "recini.wav",  "rectmpi.wav",  "rectmpf.wav",
                               "recfin2.wav", "recini2.wav", "rectmpi2.wav", "rectmpf2.wav",
                               "reverse.wav", "reverse2.wav"};
    for (const char* name : temporary)
        writeList(std::string("temp/") + name, "RIFF");
    writeList("temp/keep.txt", "mine");

    context.startupComplete = false; // too early: nothing happens
    app::shutDown(context);
    EXPECT_FALSE(fs::exists(context.dataPath("list/corvala.ini")));
    EXPECT_TRUE(fs::exists(context.dataPath("temp/reverse.wav")));

    writeList("list/cuename.ndj", "Cue list\r\nSet\r\n");
    writeList("list/Set.cdj",
              "Path of titles;From List;1 Cue Songs.;\r\n" + cueLine(track("a.wav"), "One"));
    // A real load plus an F1 press gives deck 1 a playing stream, so that shut-down has one to
    // free.
    app::loadCueListAtStart(context);
    context.startupComplete = true;
    app::handleFunctionKey(context, Qt::Key_F1);
    const audio::Handle playing = context.deck(1).streams.channel();
    context.settings.view = 3;
    // The view setting is changed just before shut-down to show that the values current at that
    // moment are the ones written.
    app::shutDown(context);

    std::ifstream settings(context.dataPath("list/corvala.ini"), std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(settings)), {});
    // The settings file is a single line of fields separated by ";", and the view is its first
    // field, so view 3 writes "3;" at the start.
    EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 44);
    EXPECT_EQ(line.substr(0, 2), "3;");
    for (const char* name : temporary)
        EXPECT_FALSE(fs::exists(context.dataPath(std::string("temp/") + name))) << name;
    EXPECT_TRUE(fs::exists(context.dataPath("temp/keep.txt")));
    // A length of -1 from the engine for the handle shows that shut-down freed deck 1's stream.
    EXPECT_EQ(engine.length(playing), -1); // the stream is gone
}

// Titles in list order, so that one comparison checks both which entries are present and their
// order.
std::vector<std::string> titlesOf(const cue::CueList& list) {
    std::vector<std::string> titles;
    for (const auto& entry : list.entries)
        titles.push_back(entry.title);
    return titles;
}

// The program started again over the same data folder, as after a quit or a crash.
struct Restart : AppHarness {
    // A separate harness pointed at the same data root, so that its load sees only what is on disk
    // and none of the first context's memory.
    explicit Restart(const std::string& dataRoot) {
        context.dataRoot = dataRoot;
        app::loadCueListAtStart(context);
    }
};

TEST_F(StartUp, ANewDataFolderStartsWithACueListThatKeepsTheQueue) {
    // With no catalog on disk, a default "Cue 1" is made, selected and empty.
    app::loadCueListAtStart(context);
    EXPECT_EQ(context.cue.catalog.names, std::vector<std::string>{"Cue 1"});
    EXPECT_EQ(context.cue.selectedCueListRow, 1);
    EXPECT_EQ(context.cue.list.titleHeader, "0 Cue Songs.");
    // Until something goes into it, a first run that ends at the welcome leaves no trace.
    EXPECT_FALSE(fs::exists(context.dataPath("list/cuename.ndj")));

    context.library.list.name = "Crate";
    const auto song = [&](const std::string& title) {
        return library::LibraryEntry{track(title + ".wav"), title,  "", "", "", "", "",
                                     "00:03.000",           "000.0"};
    };
    // No clock advance comes before the restart, so copying songs into the cue list is written
    // straight away rather than after the save delay.
    cue::copyFromLibrary(context, {song("First"), song("Second")}, 0);
    {
        Restart again(context.dataRoot);
        EXPECT_EQ(titlesOf(again.context.cue.list), (std::vector<std::string>{"First", "Second"}));
        EXPECT_EQ(again.context.deck(1).title, "First");
        EXPECT_EQ(again.context.deck(2).title, "Second");
        EXPECT_TRUE(again.messages.empty());
    }

    // Deleting the last cue list leaves a new, empty one for the next songs.
    cue::deleteSelectedCueList(context);
    EXPECT_EQ(context.cue.catalog.names, std::vector<std::string>{"Cue 1"});
    EXPECT_TRUE(context.cue.list.entries.empty());
    // `clickGuard` is reset to false before the next copy is made.
    context.cue.clickGuard = false;
    cue::copyFromLibrary(context, {song("Third")}, 0);
    EXPECT_EQ(titlesOf(Restart(context.dataRoot).context.cue.list),
              std::vector<std::string>{"Third"});
}

TEST_F(StartUp, CueEditsReachTheFileASecondLaterAndSurviveARestart) {
    writeList("list/cuename.ndj", "Cue list\r\nSet\r\n");
    writeList("list/Set.cdj", "Path of titles;From List;4 Cue Songs.;\r\n" +
                                  cueLine(track("a.wav"), "A") + cueLine(track("b.wav"), "B") +
                                  cueLine(track("c.wav"), "C") + cueLine(track("d.wav"), "D"));
    app::loadCueListAtStart(context);
    // Each call builds a new `Restart`, so it reports what is on disk at that moment.
    const auto saved = [&] { return titlesOf(Restart(context.dataRoot).context.cue.list); };
    using Titles = std::vector<std::string>;
    struct Edit {
        const char* name;
        std::function<void()> apply;
        Titles titles;
    };
    // Each edit starts from the titles the one before it left: deleting row 2 of A B C D leaves A
    // C D, and moving row 3 to row 1 turns A C D into D A C.
    const Edit edits[] = {
        {"delete",
         [&] {
             context.cue.selectedCueRow = 2;
             cue::removeSelectedCueEntry(context);
         },
         {"A", "C", "D"}},
        {"move",
         [&] {
             cue::pressEntry(context, 3, true);
             cue::releaseEntry(context, 1);
         },
         {"D", "A", "C"}},
        {"clear", [&] { cue::clearCue(context); }, {}},
    };
    Titles before = {"A", "B", "C", "D"};
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.apply();
        EXPECT_EQ(titlesOf(context.cue.list), edit.titles);
        EXPECT_EQ(saved(), before) << "written a moment later, not on every key";
        // Advancing by exactly one save delay is enough to write the edit, while up to that point
        // the file still holds the earlier titles.
        clock.advance(cue::kCueSaveDelayMs);
        EXPECT_EQ(saved(), edit.titles);
        before = edit.titles;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(StartUp, CueEditsWaitForTheCrossfadeAndAreWrittenAtShutDown) {
    writeList("list/cuename.ndj", "Cue list\r\nSet\r\n");
    writeList("list/Set.cdj", "Path of titles;From List;3 Cue Songs.;\r\n" +
                                  cueLine(track("a.wav"), "A") + cueLine(track("b.wav"), "B") +
                                  cueLine(track("c.wav"), "C"));
    app::loadCueListAtStart(context);
    const auto saved = [&] { return titlesOf(Restart(context.dataRoot).context.cue.list); };
    using Titles = std::vector<std::string>;

    // While a crossfade runs, the removal of row 1 stays in memory only, even after five save
    // delays.
    context.automix.mixInProgress = true;
    context.cue.selectedCueRow = 1;
    cue::removeSelectedCueEntry(context);
    clock.advance(5 * cue::kCueSaveDelayMs);
    EXPECT_EQ(saved(), (Titles{"A", "B", "C"}));
    context.automix.mixInProgress = false;
    // Once the mix ends, a single delay is enough to write the edit that waited.
    clock.advance(cue::kCueSaveDelayMs);
    EXPECT_EQ(saved(), (Titles{"B", "C"}));

    context.cue.selectedCueRow = 2;
    cue::removeSelectedCueEntry(context);
    context.startupComplete = true;
    // With startup complete, shut-down writes the pending removal of "C" at once, without any
    // clock advance.
    app::shutDown(context);
    EXPECT_EQ(saved(), Titles{"B"});
}

TEST_F(StartUp, ADataRootThatCannotBeCreatedIsNotFatal) {
    // A plain file placed where a folder must go makes every folder under it impossible to create.
    writeList("list/blocker", "a file where a folder should be");
    context.dataRoot = context.dataPath("list/blocker/Corvala_data");
    // The failure is not thrown, and no "temp" folder is made under the blocked root.
    app::createDataFolders(context);
    EXPECT_FALSE(fs::exists(context.dataPath("temp")));
    // Loading from the unusable root still returns, with an empty cue list.
    app::loadCueListAtStart(context);
    EXPECT_TRUE(context.cue.list.entries.empty());
}

} // namespace
