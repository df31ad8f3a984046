// Adding folders to the library: the panel's file list, the name-ending filter, the
// sub-folder rule and whole runs driven tick by tick as the add timer drives them.

#include "audio/AudioEngine.h"
#include "library/FolderScan.h"
#include "library/LibraryAdder.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace corvala::library;
using corvala::audio::AudioEngine;
using corvala::testing::FixtureFormat;
using corvala::testing::readFile;
using corvala::testing::TempDir;

// Sample rate of every tone written here; for example, 1.5 s gives 66150 frames.
constexpr int kRate = 44100;

// Creates the parent folders first, so nested paths such as Live/deeper work. It writes a mono
// 16-bit 440 Hz sine at half amplitude whose length is seconds * kRate frames.
void writeTone(const fs::path& path, double seconds) {
    fs::create_directories(path.parent_path());
    const auto frames = static_cast<std::int64_t>(seconds * kRate);
    ASSERT_TRUE(corvala::testing::writeAudio(path.string(), FixtureFormat::Wav16, kRate, 1,
                                             corvala::testing::sine(kRate, 1, frames, 440, 0.5)));
}

// Keeps only the display text of each item, in list order, so whole listings can be compared as
// strings.
std::vector<std::string> texts(const std::vector<FolderItem>& items) {
    std::vector<std::string> result;
    for (const auto& item : items)
        result.push_back(item.text);
    return result;
}

// The whole chain the add timer and the end-of-run questions drive.
void runToTheEnd(AdderState& state, ListCatalog& catalog, int& row, const fs::path& listFolder,
                 AudioEngine& engine) {
    // Only RunStart::Started enters the loop; any other outcome ends the chain without adding
    // anything.
    bool more = startFolderRun(state, catalog, row) == RunStart::Started;
    while (more) {
        // Each call handles one step, as one tick of the add timer would, until the run reports
        // finished.
        while (!addNextFile(state, engine).finished) {
        }
        // An ASSERT failing here returns only from this helper; the test's own checks then see
        // whatever was saved so far.
        ASSERT_TRUE(finishFolderRun(state, listFolder, catalog, row).ok);
        // Moves on to the next subfolder and starts its run; the chain ends when no subfolder is
        // left or a run does not start.
        more =
            startNextSubfolder(state) && startFolderRun(state, catalog, row) == RunStart::Started;
    }
}

TEST(FolderScan, ListsParentFoldersThenFilesAndSurvivesLoopsAndUnreadableFolders) {
    TempDir dir;
    const fs::path root = dir.path() / "music";
    fs::create_directories(root / "Live");
    fs::create_directories(root / "ab");
    std::ofstream(root / "b.mp3") << "x";
    std::ofstream(root / "A.wav") << "x";
    std::ofstream(root / ".hidden.mp3") << "x";
    // A folder link back to root and a link pointing at itself make loops that the listing must
    // survive.
    fs::create_directory_symlink(root, root / "again");
    fs::create_symlink(root / "loop.mp3", root / "loop.mp3");

    // Expected order: "[..]" first, then bracketed folders and then files, each group sorted
    // without regard to case (ab, again, Live; A.wav, b.mp3). The dot-named file is left out,
    // while the self-link is still listed by name.
    EXPECT_EQ(texts(listFolderItems(root.string())),
              (std::vector<std::string>{"[..]", "[ab]", "[again]", "[Live]", "A.wav", "b.mp3",
                                        "loop.mp3"}));
    // A missing folder and a path that names a file both give an empty listing instead of failing.
    EXPECT_TRUE(listFolderItems((root / "missing").string()).empty());
    EXPECT_TRUE(listFolderItems((root / "b.mp3").string()).empty());
    EXPECT_NE(texts(listFolderItems("/")).front(), "[..]") << "no parent item at the root";
}

TEST(FolderScan, NameEndingsAndProposedListNames) {
    // Endings are matched without regard to case (MP3, Mp1, OPUS, AIF). cover.bmp counts as taken,
    // while mp4, jpg, txt, an empty name and a bracketed folder name do not.
    const std::pair<std::string, bool> endings[] = {
        {"a.MP3", true},   {"a.mp2", true},      {"a.Mp1", true},  {"a.mod", true},
        {"a.s3m", true},   {"a.mtm", true},      {"a.umx", true},  {"a.ogg", true},
        {"a.wav", true},   {"a.cda", true},      {"a.mp", true},   {"a.xm", true},
        {"a.it", true},    {"cover.bmp", true},  {"a.flac", true}, {"a.mp4", false},
        {"[Live]", false}, {"notes.txt", false}, {"", false},      {"a.OPUS", true},
        {"a.aiff", true},  {"a.AIF", true},      {"a.aifc", true}, {"a.mo3", true},
        {"a.oga", true},   {"a.m4a", true},      {"a.jpg", false}, {"a.AAC", true},
        {"a.wma", true},
    };
    for (const auto& [name, taken] : endings)
        EXPECT_EQ(hasAudioEnding(name), taken) << name;
    // The panel names no format the adder would pass over.
    std::string formats = playableFormatsText();
    // Drops everything up to the first colon; if there were no colon, find gives npos, npos + 1
    // wraps to 0, and the whole text would be kept.
    formats = formats.substr(formats.find(':') + 1);
    std::replace(formats.begin(), formats.end(), ',', ' ');
    std::istringstream words(formats);
    for (std::string word; words >> word;) {
        // "and" and "files..." are the sentence's own words, not formats.
        if (word != "and" && word != "files...") {
            EXPECT_TRUE(hasAudioEnding("a." + word)) << word;
        }
    }

    // Here "/", a one-letter folder and a name made only of spaces and é all fall back to "New";
    // other names give the last folder as it is, UTF-8 included.
    const std::pair<std::string, std::string> names[] = {
        {"/", "New"},        {"/music/a", "New"},     {"/music/ \xc3\xa9 ", "New"},
        {"/music/ab", "ab"}, {"/music/Live", "Live"}, {"/music/caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const auto& [folder, name] : names)
        EXPECT_EQ(proposedListName(folder), name) << folder;
}

TEST(LibraryAdder, NewListRunsMakeOneListPerSubfolderAndSaveOnlyMeasuredFiles) {
    TempDir dir;
    AudioEngine engine{{.manualClock = true}};
    const fs::path listFolder = dir.path() / "list";
    const fs::path home = dir.path() / "music" / "Home";
    writeTone(home / "one.wav", 1.5);
    writeTone(home / "[bracketed] two.WAV", 0.5);
    std::ofstream(home / "cover.bmp") << "not audio";
    std::ofstream(home / "notes.txt") << "text";
    writeTone(home / "ab" / "short.wav", 1.0);
    writeTone(home / "Live" / "live.wav", 2.0);
    writeTone(home / "Live" / "deeper" / "skipped.wav", 1.0);
    // Home holds two tones plus a bmp and a txt. Its subfolders ab, Live and 2019 each hold one
    // tone, and Live/deeper, one level further down, holds a tone that no list may contain.
    writeTone(home / "2019" / "year.wav", 3.0);

    LibraryList list;
    ListCatalog catalog;
    int row = 0;
    AdderState state;
    state.includeSubfolders = true;
    state.folder = home.string();
    state.listName = proposedListName(state.folder);
    state.items = listFolderItems(state.folder);
    state.list = &list;
    beginRun(state, false);
    runToTheEnd(state, catalog, row, listFolder, engine);

    // The header sums the rows: titles 2 + 1 + 1 = 4 and seconds 2 + 3 + 2 = 7. Home's 2 comes
    // from 1.5 s + 0.5 s. Subfolder lists are named Home_ plus the folder, and ab gets no row.
    EXPECT_EQ(readFile(listFolder / kCatalogFileName),
              "Library list;;Sum titles: 4;7;= 0 min.(0 hours);\r\n"
              "Home;.ldj;2;2;+- 0 min. (0 hours);\r\n"
              "Home_2019;.ldj;1;3;+- 0 min. (0 hours);\r\n"
              "Home_Live;.ldj;1;2;+- 0 min. (0 hours);\r\n");
    const std::string base = home.string();
    // Each line holds path;title;duration;...;BPM, with 1.5 s written as 00:01.500 and no BPM as
    // 000.0. cover.bmp passed the ending filter but is not in the list, since only measured files
    // are saved.
    EXPECT_EQ(readFile(listFolder / "Home.ldj"),
              "Path of titles;2 titles in Home;Duration;Artist;Year;Genre;Comment;BPM;Album;\r\n" +
                  base + "/one.wav;one.wav;00:01.500;;;;;000.0;;\r\n" + base +
                  "/[bracketed] two.WAV;[bracketed] two.WAV;00:00.500;;;;;000.0;;\r\n");
    EXPECT_EQ(
        readFile(listFolder / "Home_Live.ldj"),
        "Path of titles;1 titles in Home_Live;Duration;Artist;Year;Genre;Comment;BPM;Album;\r\n" +
            base + "/Live/live.wav;live.wav;00:02.000;;;;;000.0;;\r\n");
    EXPECT_FALSE(fs::exists(listFolder / "Home_ab.ldj"));
    // One catalog row was added for each saved list, so row moves from 0 to 3.
    EXPECT_EQ(row, 3);
    EXPECT_FALSE(state.addRunning);
}

TEST(LibraryAdder, ExistingNamesEmptyFoldersAndAddingToTheOpenList) {
    TempDir dir;
    AudioEngine engine{{.manualClock = true}};
    const fs::path listFolder = dir.path() / "list";
    const fs::path songs = dir.path() / "songs";
    writeTone(songs / "a.wav", 1.25);
    writeTone(songs / "b.wav", 0.5);

    LibraryList list{"Mix", ListKind::Library, "", {}};
    ListCatalog catalog;
    catalog.entries = {{"Mix", ".ldj", "1", "600", "+- 10 min. (0 hours)"},
                       {"Found", ".fdj", "0", "0", "finded in other list"}};
    int row = 1;
    AdderState state;
    state.list = &list;
    state.folder = songs.string();
    state.items = listFolderItems(state.folder);

    // " Mix " still collides with the existing "Mix", so names are compared without their
    // surrounding spaces.
    state.listName = " Mix ";
    EXPECT_EQ(startFolderRun(state, catalog, row), RunStart::ListExists);
    // With no items the run refuses to start before touching the catalog: both rows and the row
    // index stay as they were.
    state.listName = "Found";
    state.items.clear();
    EXPECT_EQ(startFolderRun(state, catalog, row), RunStart::NoItems);
    EXPECT_EQ(catalog.entries.size(), 2u);
    EXPECT_EQ(row, 1);

    // The open list already holds one 10 s song, which the new catalog row has to include.
    list.entries = {{"/m/old.wav", "old", "", "", "", "", "", "00:10.000", "000.0"}};
    state.addToCurrentList = true;
    state.listName = "Mix";
    state.folder = songs.string();
    state.items = listFolderItems(state.folder);
    // Only b.wav is selected, so a.wav in the same folder must not be added.
    for (auto& item : state.items)
        item.selected = item.text == "b.wav";
    beginRun(state, true);
    runToTheEnd(state, catalog, row, listFolder, engine);

    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[1].title, "b.wav");
    // The row tells what the list holds, its earlier songs included.
    EXPECT_EQ(catalog.entries[0],
              (ListCatalogEntry{"Mix", ".ldj", "2", "10", "+- 0 min. (0 hours)"}));
    EXPECT_TRUE(fs::exists(listFolder / "Mix.ldj"));
}

TEST(LibraryAdder, PathsThatAListLineCannotHoldAreLeftOutAndNamed) {
    TempDir dir;
    AudioEngine engine{{.manualClock = true}};
    const fs::path home = dir.path() / "Home";
    // A ';' splits a list line into fields and a newline ends the line, so neither name can be
    // stored.
    writeTone(home / "a;b.wav", 1.0);
    writeTone(home / "line\nbreak.wav", 1.0);
    writeTone(home / "fine.wav", 1.0);

    LibraryList list;
    ListCatalog catalog;
    int row = 0;
    AdderState state;
    state.folder = home.string();
    state.listName = "Home";
    state.items = listFolderItems(state.folder);
    state.list = &list;
    beginRun(state, false);
    runToTheEnd(state, catalog, row, dir.path() / "list", engine);

    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].title, "fine.wav");
    ASSERT_EQ(state.unlistable.size(), 2u);
    const std::string message = unlistableMessage(state.unlistable);
    EXPECT_NE(message.find((home / "a;b.wav").string()), std::string::npos) << message;
    // In the message the newline in the name is shown as '?'.
    EXPECT_NE(message.find((home / "line?break.wav").string()), std::string::npos) << message;
    // beginRun clears the names gathered by the previous run.
    beginRun(state, false);
    EXPECT_TRUE(state.unlistable.empty()) << "each run names only its own";
}

// Every format a deck plays is added; adding a folder again adds nothing twice; whatever is
// left out is counted and named by its reason.
TEST(LibraryAdder, EveryPlayedFormatIsAddedAndWhatIsLeftOutIsReportedByReason) {
    TempDir dir;
    AudioEngine engine{{.manualClock = true}};
    const fs::path listFolder = dir.path() / "list";
    const fs::path songs = dir.path() / "songs";
    fs::create_directories(songs);
    // Each format gets one second of a stereo 440 Hz sine (kRate frames).
    const std::pair<const char*, FixtureFormat> formats[] = {{"a.flac", FixtureFormat::Flac},
                                                             {"b.ogg", FixtureFormat::Ogg},
                                                             {"c.mp3", FixtureFormat::Mp3},
                                                             {"d.wav", FixtureFormat::Wav16}};
    for (const auto& [name, format] : formats)
        ASSERT_TRUE(
            corvala::testing::writeAudio((songs / name).string(), format, kRate, 2,
                                         corvala::testing::sine(kRate, 2, kRate, 440, 0.5)));
    // The .flac ending passes the filter, but the content cannot be opened; the report files it
    // under the open failures.
    std::ofstream(songs / "broken.flac") << "not sound";
    std::ofstream(songs / "notes.txt") << "text";
    std::ofstream(songs / "cover.jpg") << "picture";
    TempDir shop;
    // An m4a built with a "drms" entry, which the report lists under DRM, not under open failures.
    const std::string bought = corvala::testing::writeM4aWithEntry(shop, "bought.m4a", "drms");
    ASSERT_FALSE(bought.empty());
    fs::copy_file(bought, songs / "bought.m4a");

    LibraryList list;
    ListCatalog catalog;
    int row = 0;
    AdderState state;
    state.list = &list;
    state.folder = songs.string();
    state.listName = "Songs";
    state.items = listFolderItems(state.folder);
    beginRun(state, false);
    runToTheEnd(state, catalog, row, listFolder, engine);

    ASSERT_EQ(list.entries.size(), 4u) << "a FLAC folder gives a list like any other";
    EXPECT_EQ(list.entries[0].title, "a.flac");
    EXPECT_EQ(catalog.entries[0].titleCount, "4");
    const std::string first = skippedMessage(state);
    // Of the 8 files, 4 are added and 4 skipped: 2 have no playable ending, 1 cannot be opened and
    // 1 is DRM. The two ending failures are named by file name only, the others by full path.
    EXPECT_EQ(first, "4 files added, 4 files skipped:\n"
                     "2 files in no format the decks play:\n    cover.jpg\n    notes.txt\n"
                     "1 file could not be opened (damaged, empty or not sound):\n    " +
                         (songs / "broken.flac").string() +
                         "\n1 file protected by DRM (encrypted by the seller):\n    " +
                         (songs / "bought.m4a").string());

    // The same folder again, into the same list, by another spelling of its path.
    state.addToCurrentList = true;
    // The same folder spelled through ".." and with a trailing slash must still be recognised as
    // already listed.
    state.folder = (songs / ".." / "songs").string() + "/";
    state.items = listFolderItems(state.folder);
    beginRun(state, false);
    runToTheEnd(state, catalog, row, listFolder, engine);

    EXPECT_EQ(list.entries.size(), 4u);
    EXPECT_EQ(catalog.entries[0].titleCount, "4");
    EXPECT_EQ(state.alreadyListed, 4u);
    const std::string second = skippedMessage(state);
    // The 8 skipped are the 4 already listed plus the same 4 rejects as before.
    EXPECT_TRUE(second.starts_with("0 files added, 8 files skipped:\n"
                                   "4 files already in the list\n"))
        << second;
    const std::string written = readFile(listFolder / "Songs.ldj");
    // Five line ends: the header plus the four entries, with no duplicates written.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 5) << written;

    // A clean run says nothing.
    AdderState clean;
    // A default AdderState has nothing to report, so the message is empty.
    EXPECT_EQ(skippedMessage(clean), "");
}

} // namespace
