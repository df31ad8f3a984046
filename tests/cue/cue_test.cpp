// The cue list: its files byte for byte, where copies land, what the decks are handed, and
// the cue-list catalog commands.

#include "cue/CueEdits.h"
#include "cue/CueModel.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace corvala::cue;
using corvala::library::LibraryEntry;
using corvala::library::LibraryList;
using corvala::testing::readFile;
using corvala::testing::TempDir;
using corvala::testing::writeFile;

// Sets only path, title and duration; fromList and the other fields stay empty, which several
// expectations below rely on.
CueEntry cue(std::string path, std::string title, std::string duration = "00:03.000") {
    CueEntry entry;
    entry.path = std::move(path);
    entry.title = std::move(title);
    entry.duration = std::move(duration);
    return entry;
}

std::vector<std::string> titlesOf(const CueList& list) {
    std::vector<std::string> titles;
    for (const auto& entry : list.entries)
        titles.push_back(entry.title);
    return titles;
}

class Cue : public ::testing::Test {
  protected:
    // A library entry whose file exists.
    LibraryEntry song(const std::string& title, const std::string& duration = "00:03.000") {
        // A one-byte file under music is enough for the existence check copies make. The nine
        // fields are in the order path, title, artist, album, year, genre, comment, duration, BPM.
        const fs::path path = dir.path() / "music" / (title + ".mp3");
        writeFile(path, "x");
        return {path.string(), title, "Artist", "Album", "2001", "Rock", "", duration, "120.0"};
    }

    CueList listOf(const std::vector<std::string>& titles) {
        CueList list{"Set", "", {}};
        // These /m paths never exist; only copied library entries are checked for their files.
        for (const auto& title : titles)
            list.entries.push_back(cue("/m/" + title + ".mp3", title));
        return list;
    }

    // Row 1 of a catalog holding only "Set" points every save and reopen at Set.cdj in folder.
    CueStore store() { return {folder, catalog, 1}; }

    TempDir dir;
    fs::path folder = dir.path() / "list";
    CueCatalog catalog{kCueCatalogHeader, {"Set"}};
};

TEST_F(Cue, FileLinesGiveEntriesAndSavingWritesThemBackExactly) {
    const std::string longTitle(1 << 20, 't');
    writeFile(folder / "Set.cdj", "\r\nPath of titles;From List;12 Cue Songs. "
                                  ";Duration;Artist;Year;Genre;Comment;BPM;Album;\r\n"
                                  "/m/a.mp3;House;Alpha;03:41.250;DJ;1998;Dance;;128.0;LP;\r\n"
                                  "   \r\n"
                                  " /m/b.mp3 ; House ; Beta \n"
                                  "/m/\xff\xfe.mp3;Caf\xe9;\xe9t\xe9;00:01.000;\r\n"
                                  "/m/failed.mp3;House;Failed;00:00.000;\r\n"
                                  "  ;House;Pathless;00:01.000;\r\n"
                                  "/m/long.mp3;House;" +
                                      longTitle + ";00:02.000;\r\n");
    // The file has an empty line before its header, a blank line, a line ended by LF alone, an
    // entry with a blank path and one with a 1 MB title. The blank and pathless lines give no
    // entry.
    CueList list;
    ASSERT_EQ(openCueList(folder, catalog, 1, list), CueOpen::Opened);

    // Library fields: path, title, artist, album, year, genre, comment, duration, BPM.
    const CueEntry alpha = cueEntryFrom(
        {"/m/a.mp3", "Alpha", "DJ", "LP", "1998", "Dance", "", "03:41.250", "128.0"}, "House");
    // Beta's line has no closing ';', so its title is missing and its later fields are empty. An
    // empty duration still keeps the entry.
    const CueEntry beta = cueEntryFrom({"/m/b.mp3", "", "", "", "", "", "", "", ""}, " House ");
    // A legacy tag text reads as what it meant; the path and the list's name stay bytes.
    const CueEntry bytes = cueEntryFrom(
        {"/m/\xff\xfe.mp3", "été", "", "", "", "", "", "00:01.000", ""}, "Caf\xe9");
    const std::vector<CueEntry> expected = {alpha, beta, bytes,
                                            cue("/m/failed.mp3", "Failed", "00:00.000"),
                                            cue("/m/long.mp3", longTitle, "00:02.000")};
    // On open the header is kept as stored, trailing blank included; saving rewrites it from the
    // entry count.
    EXPECT_EQ(list.titleHeader, "12 Cue Songs. ");
    ASSERT_EQ(list.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        CueEntry want = expected[i];
        // Entries from index 3 on come from cue(), which leaves fromList empty, while the file
        // gives them "House".
        if (i >= 3) want.fromList = "House";
        EXPECT_EQ(list.entries[i], want) << "entry " << i;
    }

    // Drops the 1 MB entry so the saved file can be compared as text.
    list.entries.pop_back();
    ASSERT_TRUE(saveCueList(folder, list, catalog, 1).ok);
    // The header counts the four entries held at save time, while the file below gets three rows
    // because the entry with duration 00:00.000 is not written. Rows are padded to ten fields, and
    // the leading empty line and the blanks are gone.
    EXPECT_EQ(list.titleHeader, "4 Cue Songs.");
    EXPECT_EQ(
        readFile(folder / "Set.cdj"),
        "Path of titles;From List;4 Cue Songs.;Duration;Artist;Year;Genre;Comment;BPM;Album;\r\n"
        "/m/a.mp3;House;Alpha;03:41.250;DJ;1998;Dance;;128.0;LP;\r\n"
        "/m/b.mp3;House;;;;;;;;;\r\n"
        "/m/\xff\xfe.mp3;Caf\xe9;été;00:01.000;;;;;;;\r\n");
    // Saving also rewrites the catalog under its standard header.
    EXPECT_EQ(readFile(folder / kCueCatalogFileName), "Cue list\r\nSet\r\n");
}

TEST_F(Cue, OpeningHeaderOnlyMissingAndUnreadableFiles) {
    writeFile(folder / "Only.cdj", "Path of titles;From List;7 Cue Songs.;Duration;\r\n");
    fs::create_directories(folder / "Folder.cdj");
    catalog.names = {"Only", "Gone", "Folder"};
    struct Case {
        int row;
        CueOpen outcome;
        std::string header;
    };
    // Row 1 opens a header-only file with no entries, and row 2 names a file that does not exist.
    // Row 3 names a folder that cannot be read as a file, and rows 0 and 4 fall outside the three
    // catalog names.
    const Case cases[] = {
        {1, CueOpen::Opened, "7 Cue Songs."},
        {2, CueOpen::Missing, "No Cue title of songs"},
        {3, CueOpen::Corrupt, "No Cue title of songs"},
        {0, CueOpen::NoList, "untouched"},
        {4, CueOpen::NoList, "untouched"},
    };
    for (const auto& c : cases) {
        CueList list{"Before", "untouched", {cue("/m/x.mp3", "X")}};
        EXPECT_EQ(openCueList(folder, catalog, c.row, list), c.outcome) << c.row;
        EXPECT_EQ(list.titleHeader, c.header) << c.row;
        // Every outcome except NoList clears the entries. Missing and Corrupt also set the
        // placeholder header, while NoList leaves the list untouched.
        EXPECT_EQ(list.entries.empty(), c.outcome != CueOpen::NoList) << c.row;
    }
}

TEST_F(Cue, CopiesLandAfterTheInsertionRowAndTheFirstTwoGoToTheDecks) {
    struct Load {
        int deck;
        std::string title;
        bool operator==(const Load&) const = default;
    };
    struct Case {
        std::string name;
        std::vector<std::string> existing;
        int insertionRow;
        std::vector<LibraryEntry> copies;
        std::vector<std::string> titles;
        int skipped;
        std::vector<Load> loads;
        int selectedRow;
    };
    const auto missing =
        LibraryEntry{"/nowhere/m.mp3", "Missing", "", "", "", "", "", "00:03.000", ""};
    // Row 2 inserts after entry 2. A missing copy is skipped but still moves the insertion point
    // on, so C3 lands after E3: E1, E2, C1, E3, C3. Into an empty list the first two copies go to
    // decks 1 and 2. With one entry, C1 becomes the second entry and goes to deck 2, and C2 is
    // then placed after row 1, ahead of C1. A row past the end appends, and a duration of
    // 00:00.000 counts as skipped.
    const std::vector<Case> cases = {
        {"five, entry 2 selected",
         {"E1", "E2", "E3", "E4", "E5"},
         2,
         {song("C1"), song("C2"), song("C3")},
         {"E1", "E2", "C1", "C2", "C3", "E3", "E4", "E5"},
         0,
         {},
         2},
        {"a skipped entry still moves the row on",
         {"E1", "E2", "E3", "E4", "E5"},
         2,
         {song("C1"), missing, song("C3")},
         {"E1", "E2", "C1", "E3", "C3", "E4", "E5"},
         1,
         {},
         2},
        {"empty list",
         {},
         0,
         {song("C1"), song("C2"), song("C3")},
         {"C1", "C2", "C3"},
         0,
         {{1, "C1"}, {2, "C2"}},
         2},
        {"one entry", {"E1"}, 0, {song("C1"), song("C2")}, {"E1", "C2", "C1"}, 0, {{2, "C1"}}, 2},
        {"row past the end appends", {"E1", "E2"}, 9, {song("C1")}, {"E1", "E2", "C1"}, 0, {}, 2},
        {"unmeasured file", {"E1", "E2"}, 1, {song("U", "00:00.000")}, {"E1", "E2"}, 1, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CueList list = listOf(c.existing);
        const CopyOutcome outcome =
            copyToCue(store(), list, {c.copies, "House", c.insertionRow, 2});
        ASSERT_TRUE(outcome.save.ok) << outcome.save.error;
        EXPECT_EQ(titlesOf(list), c.titles);
        EXPECT_EQ(outcome.skipped, c.skipped);
        EXPECT_EQ(outcome.copied, static_cast<int>(c.copies.size()) - c.skipped);
        std::vector<Load> loads;
        for (const auto& load : outcome.loads) {
            // Each load names the row it comes from, and that row is checked to equal its deck, so
            // deck 1 gets row 1 and deck 2 row 2.
            EXPECT_EQ(load.row, load.deck);
            loads.push_back({load.deck, load.entry.title});
        }
        EXPECT_EQ(loads, c.loads);
        EXPECT_EQ(outcome.selectedRow, c.selectedRow);
        // With nothing copied, the header and file checks below are skipped.
        if (outcome.copied == 0) continue;
        EXPECT_EQ(list.titleHeader, std::to_string(c.titles.size()) + " Cue Songs.");
        CueList reopened;
        ASSERT_EQ(openCueList(folder, catalog, 1, reopened), CueOpen::Opened);
        EXPECT_EQ(reopened.entries, list.entries);
        // Only the third entry's fromList is checked: copies carry "House", while listOf entries
        // carry none.
        EXPECT_EQ(reopened.entries[2].fromList, c.titles[2].starts_with("C") ? "House" : "");
    }
}

// The first copy drops what a save drops; the later ones land after the rows as they then
// stand, however many follow.
TEST_F(Cue, CopiesAfterTheFirstCountRowsWithoutTheDroppedEntries) {
    CueList list = listOf({"E1", "F", "E2", "E3"});
    // The zero duration is what makes the first save drop F.
    list.entries[1].duration = "00:00.000";
    std::vector<LibraryEntry> copies;
    std::vector<std::string> expected = {"E1"};
    // Three hundred copies check placement well past the original four rows. Once F is gone, C1 is
    // row 2 and Cn row n+1, so E2 and E3 end up last.
    for (int i = 1; i <= 300; ++i) {
        copies.push_back(song("C" + std::to_string(i)));
        expected.push_back("C" + std::to_string(i));
    }
    expected.insert(expected.end(), {"E2", "E3"});
    const CopyOutcome outcome = copyToCue(store(), list, {copies, "House", 1, 1});
    EXPECT_EQ(outcome.copied, 300);
    EXPECT_EQ(titlesOf(list), expected);
    CueList reopened;
    ASSERT_EQ(openCueList(folder, catalog, 1, reopened), CueOpen::Opened);
    EXPECT_EQ(reopened.entries, list.entries);

    // "all>cue" into a list of one: the first entry makes two and goes to deck 2, the rest
    // follows it as one block.
    const LibraryList library{"House", {}, "", {copies.begin(), copies.begin() + 3}};
    CueList one = listOf({"E1"});
    const CopyOutcome all = copyAllToCue(store(), one, library, 0);
    EXPECT_EQ(titlesOf(one), (std::vector<std::string>{"C1", "C2", "C3", "E1"}));
    ASSERT_EQ(all.loads.size(), 1u);
    EXPECT_EQ(all.loads[0].deck, 2);
    EXPECT_EQ(all.loads[0].entry.title, "E1");
}

TEST_F(Cue, AllToCueInsertsTheWholeListAfterTheSelectionUnchecked) {
    // The library paths lie under /nowhere and do not exist, yet all three are inserted, so
    // copyAllToCue does not check files the way copyToCue does.
    const LibraryList library{"House",
                              {},
                              "",
                              {{"/nowhere/l1.mp3", "L1", "", "", "", "", "", "00:03.000", ""},
                               {"/nowhere/l2.mp3", "L2", "", "", "", "", "", "00:03.000", ""},
                               {"/nowhere/l3.mp3", "L3", "", "", "", "", "", "00:03.000", ""}}};

    CueList list = listOf({"E1", "E2"});
    CopyOutcome outcome = copyAllToCue(store(), list, library, 1);
    ASSERT_TRUE(outcome.save.ok);
    EXPECT_EQ(titlesOf(list), (std::vector<std::string>{"E1", "L1", "L2", "L3", "E2"}));
    // The selection moves to the first inserted row, 2 here.
    EXPECT_EQ(outcome.selectedRow, 2);
    EXPECT_TRUE(outcome.loads.empty());
    EXPECT_EQ(list.titleHeader, "5 Cue Songs.");

    CueList empty{"Set", "", {}};
    outcome = copyAllToCue(store(), empty, library, 0);
    EXPECT_EQ(titlesOf(empty), (std::vector<std::string>{"L1", "L2", "L3"}));
    // Into an empty list the first two inserted entries go to decks 1 and 2, and row 1 is
    // selected.
    ASSERT_EQ(outcome.loads.size(), 2u);
    EXPECT_EQ(outcome.loads[0].entry.title, "L1");
    EXPECT_EQ(outcome.loads[1].deck, 2);
    EXPECT_EQ(outcome.loads[1].entry.title, "L2");
    EXPECT_EQ(outcome.selectedRow, 1);

    const std::string saved = readFile(folder / "Set.cdj");
    // An empty library copies nothing and leaves Set.cdj byte for byte as it was.
    outcome = copyAllToCue(store(), empty, LibraryList{}, 1);
    EXPECT_EQ(outcome.copied, 0);
    EXPECT_EQ(readFile(folder / "Set.cdj"), saved);
}

TEST_F(Cue, DeletingTheMiddleOfThreeCueListsKeepsTheOthersInOrderAndOpensTheFirst) {
    catalog.names = {"First", "Second", "Third"};
    for (const char* name : {"First", "Second", "Third"})
        writeFile(folder / (std::string(name) + ".cdj"),
                  std::string("Path of titles;From List;1 Cue Songs.;\r\n/m/") + name + ".mp3;L;" +
                      name + ";00:01.000;\r\n");
    // The catalog must be on disk for the delete to rewrite it.
    ASSERT_TRUE(writeCueCatalog(folder, catalog).ok);

    CueList list;
    // Deleting row 2 removes Second.cdj, rewrites the catalog without it and opens row 1 into
    // list.
    DeleteCueOutcome deleted = deleteCueList(folder, catalog, 2, list);
    ASSERT_TRUE(deleted.result.ok);
    EXPECT_FALSE(fs::exists(folder / "Second.cdj"));
    EXPECT_EQ(readFile(folder / kCueCatalogFileName), "Cue list\r\nFirst\r\nThird\r\n");
    EXPECT_EQ(deleted.listRow, 1);
    EXPECT_EQ(deleted.opened, CueOpen::Opened);
    EXPECT_EQ(titlesOf(list), (std::vector<std::string>{"First"}));

    // Deleting row 1 removes First, and Third moves up to row 1 and is opened. Deleting that last
    // list leaves only the header and listRow 0, and a further delete finds no list.
    deleted = deleteCueList(folder, catalog, 1, list);
    EXPECT_EQ(deleted.listRow, 1);
    EXPECT_EQ(titlesOf(list), (std::vector<std::string>{"Third"}));
    deleted = deleteCueList(folder, catalog, 1, list);
    EXPECT_EQ(deleted.listRow, 0);
    EXPECT_EQ(readFile(folder / kCueCatalogFileName), "Cue list\r\n");
    EXPECT_EQ(deleteCueList(folder, catalog, 1, list).opened, CueOpen::NoList);
}

TEST_F(Cue, CatalogNamesNewListsAndStartUp) {
    // The first non-empty line is the header whatever it says, and reading replaces it with the
    // standard one. Names are trimmed, blank lines are skipped, LF alone also ends a line, and ';'
    // is kept inside a name.
    writeFile(folder / kCueCatalogFileName,
              "\r\nheader of any kind\r\n  Warm up  \r\n \r\nPeak\nClose;x\r\n");
    CueCatalog read;
    ASSERT_TRUE(readCueCatalog(folder, read));
    EXPECT_EQ(read.header, "Cue list");
    EXPECT_EQ(read.names, (std::vector<std::string>{"Warm up", "Peak", "Close;x"}));
    // A failed read leaves read as it was, still with three names.
    EXPECT_FALSE(readCueCatalog(folder / "missing", read));
    EXPECT_EQ(read.names.size(), 3u);

    // The suggested name counts on from the existing names: three names give "Cue 4".
    EXPECT_EQ(newCueListName(read), "Cue 4");
    CueList shown = listOf({"E1", "E2"});
    // The name is trimmed, appended to the catalog as row 4 and given its own .cdj file.
    CreateCueOutcome created = createCueList(folder, read, "  Cue 4 ", shown);
    ASSERT_TRUE(created.created);
    EXPECT_EQ(created.listRow, 4);
    EXPECT_EQ(readFile(folder / kCueCatalogFileName),
              "Cue list\r\nWarm up\r\nPeak\r\nClose;x\r\nCue 4\r\n");
    EXPECT_TRUE(fs::exists(folder / "Cue 4.cdj"));
    // A duplicate or blank name creates nothing. A '/' becomes '_' in the file name, and that list
    // takes row 5.
    EXPECT_FALSE(createCueList(folder, read, "Cue 4", shown).created);
    EXPECT_FALSE(createCueList(folder, read, "   ", shown).created);
    EXPECT_EQ(createCueList(folder, read, "a/b", shown).listRow, 5);
    EXPECT_TRUE(fs::exists(folder / "a_b.cdj"));

    // A saved row of 0 falls back to 1 when the catalog has names and to 0 when it has none; a
    // saved 3 is kept.
    EXPECT_EQ(startupCueListRow(0, read), 1);
    EXPECT_EQ(startupCueListRow(3, read), 3);
    EXPECT_EQ(startupCueListRow(0, CueCatalog{}), 0);
    struct Start {
        int saved, count;
        StartupLoads loads;
    };
    // For startupLoads(saved, count), a saved row of 0, or one past the count such as 9 of 5,
    // loads rows 1 and 2 and selects 1. Saved 3 loads 3 and 4. At the last row, 5 of 5, deck 2
    // also gets row 5. A single entry leaves deck 2 at 0, and an empty list gives all zeros.
    const Start starts[] = {
        {0, 0, {0, 0, 0}}, {0, 1, {1, 0, 1}}, {0, 5, {1, 2, 1}},
        {3, 5, {3, 4, 3}}, {5, 5, {5, 5, 5}}, {9, 5, {1, 2, 1}},
    };
    for (const auto& s : starts) {
        const StartupLoads loads = startupLoads(s.saved, s.count);
        EXPECT_EQ(loads.deck1Row, s.loads.deck1Row) << s.saved << "/" << s.count;
        EXPECT_EQ(loads.deck2Row, s.loads.deck2Row) << s.saved << "/" << s.count;
        EXPECT_EQ(loads.selectedRow, s.loads.selectedRow) << s.saved << "/" << s.count;
    }
}

TEST_F(Cue, RemoveClearAndMoveAreNotSaved) {
    CueList list = listOf({"A", "B", "C", "D"});
    struct Move {
        int from, to, selected;
        std::vector<std::string> titles;
    };
    // moveCueEntry returns the row to select: moving 1 to 3 in A, B, C, D gives B, C, A, D and
    // selects 3. Moving a row onto itself changes nothing, and a row outside 1 to 4 returns 0 and
    // keeps the order.
    const Move moves[] = {
        {1, 3, 3, {"B", "C", "A", "D"}}, {4, 1, 1, {"D", "B", "C", "A"}},
        {2, 2, 2, {"D", "B", "C", "A"}}, {0, 2, 0, {"D", "B", "C", "A"}},
        {2, 5, 0, {"D", "B", "C", "A"}},
    };
    for (const auto& m : moves) {
        EXPECT_EQ(moveCueEntry(list, m.from, m.to), m.selected);
        EXPECT_EQ(titlesOf(list), m.titles);
    }
    // After removing row 2 the list has three entries, so row 4 is refused.
    EXPECT_TRUE(removeCueEntry(list, 2));
    EXPECT_FALSE(removeCueEntry(list, 4));
    EXPECT_EQ(titlesOf(list), (std::vector<std::string>{"D", "C", "A"}));
    clearCueList(list);
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(list.titleHeader, "0 Cue Songs.");
    // None of these edits writes Set.cdj.
    EXPECT_FALSE(fs::exists(folder / "Set.cdj"));
}

} // namespace

namespace {

TEST_F(Cue, CatalogNamesNeverReachOutsideTheListFolder) {
    const fs::path victim = dir.path() / "victim";
    writeFile(victim / "notes.cdj", "mine");
    writeFile(folder / kCueCatalogFileName, "Cue list\r\n../victim/notes\r\n");
    CueCatalog read;
    ASSERT_TRUE(readCueCatalog(folder, read));
    // '/' in a catalog name becomes '_', so the name stays inside the list folder, and cueFilePath
    // also puts the raw name's file directly in folder.
    EXPECT_EQ(read.names, std::vector<std::string>{".._victim_notes"});
    EXPECT_EQ(cueFilePath(folder, "../victim/notes").parent_path(), folder);

    writeFile(folder / ".._victim_notes.cdj", "its own file");
    CueList shown;
    // Deleting that row removes the folder's own .._victim_notes.cdj and leaves notes.cdj outside
    // the folder as it was.
    deleteCueList(folder, read, 1, shown);
    EXPECT_EQ(readFile(victim / "notes.cdj"), "mine");
    EXPECT_FALSE(fs::exists(folder / ".._victim_notes.cdj"));
}

TEST_F(Cue, SkippedCopiesAreNamedInOneWarning) {
    const auto missing = [](const std::string& name) {
        return LibraryEntry{"/nowhere/" + name, name, "", "", "", "", "", "00:03.000", ""};
    };
    CueList list = listOf({"E1", "E2"});
    const CopyOutcome outcome = copyToCue(
        store(), list, {{missing("a.mp3"), song("C1"), missing("b.mp3")}, "House", 1, 1});
    EXPECT_EQ(outcome.skipped, 2);
    EXPECT_EQ(outcome.skippedPaths, (std::vector<std::string>{"/nowhere/a.mp3", "/nowhere/b.mp3"}));
    // The message gives the count and then each path on its own line; no paths give an empty
    // message.
    EXPECT_EQ(notCopiedMessage(outcome.skippedPaths),
              "2 files do not exist or are corrupt or their drive is not mounted...\n"
              "/nowhere/a.mp3\n/nowhere/b.mp3");
    EXPECT_EQ(notCopiedMessage({}), "");
    std::vector<std::string> many;
    for (int i = 0; i < 20; ++i)
        many.push_back("/m/" + std::to_string(i));
    const std::string message = notCopiedMessage(many);
    // With twenty paths the list stops after /m/11, the twelfth, and the other 8 are only counted.
    EXPECT_TRUE(message.ends_with("\n/m/11\n... and 8 more")) << message;
}

} // namespace
