// Searching the library and the list commands: the search-result list and its catalog row,
// deleting one list or all of them, "save" and removing an entry.

#include "library/LibraryManagement.h"
#include "library/LibraryModel.h"
#include "library/LibrarySearch.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace corvala::library;
using corvala::testing::readFile;
using corvala::testing::TempDir;

// Every song has duration 00:03.000 and BPM 000.0, so each counts as measured, survives a save and
// adds 3 s to its list.
LibraryEntry song(std::string path, std::string title, std::string artist) {
    return {std::move(path), std::move(title), std::move(artist), "", "", "", "",
            "00:03.000",     "000.0"};
}

// Names come in catalog order, each with its extension, so .ldj lists and .fdj search results are
// told apart.
std::vector<std::string> namesOf(const ListCatalog& catalog) {
    std::vector<std::string> names;
    for (const auto& entry : catalog.entries)
        names.push_back(entry.name + entry.extension);
    return names;
}

std::vector<std::string> titlesOf(const LibraryList& list) {
    std::vector<std::string> titles;
    for (const auto& entry : list.entries)
        titles.push_back(entry.title);
    return titles;
}

// Builds three lists on disk before each test: House and Techno with two songs each, Empty house
// with one.
class Library : public ::testing::Test {
  protected:
    void SetUp() override {
        // "LiVe Sets" and "live sets" differ only in case, so matching the folder must ignore
        // case.
        addList("House", {song("/music/LiVe Sets/a.mp3", "Alpha", "Someone"),
                          song("/music/club/b.mp3", "Beta", "Other")});
        addList("Techno", {song("/music/live sets/c.mp3", "Gamma", "Third"),
                           song("/music/club/d.mp3", "Delta", "Fourth")});
        addList("Empty house", {song("/music/none/e.mp3", "Epsilon", "Fifth")});
    }

    // The row goes in first, with seconds "6" as a placeholder, and its 1-based number, the new
    // catalog size, is passed to saveList, which recounts it.
    void addList(const std::string& name, std::vector<LibraryEntry> entries) {
        catalog.entries.push_back({name, ".ldj", std::to_string(entries.size()), "6", "t"});
        LibraryList list{name, ListKind::Library, "", std::move(entries)};
        // ASSERT in a void helper only leaves addList; the test itself goes on.
        ASSERT_TRUE(saveList(folder, list, catalog, static_cast<int>(catalog.entries.size())).ok);
    }

    TempDir dir;
    fs::path folder = dir.path() / "list";
    ListCatalog catalog;
    // The shown list: House, with no entries loaded.
    LibraryList open{"House", ListKind::Library, "", {}};
};

// Each step searches from a row, over one list or all of them, and checks the results, header and
// catalog. A result gets a .fdj row named by the trimmed query; a later search with the same name
// replaces that row rather than adding one, and a search that finds nothing adds no row and writes
// no file.
TEST_F(Library, SearchMatchesAnyFieldIncludingTheFolderAndReplacesEarlierResults) {
    struct Step {
        std::string text;
        bool allLists;
        int row;
        std::vector<std::string> titles;
        std::string titleHeader;
        std::vector<std::string> catalog;
    };
    // Step 1 searches only House from row 1, so Techno's Gamma is not found; step 4 searches only
    // Techno from row 2, so House's Beta is not found.
    const std::vector<Step> steps = {
        {" live SETS ",
         false,
         1,
         {"Alpha"},
         "1 titles in live SETS",
         {"House.ldj", "Techno.ldj", "Empty house.ldj", "live SETS.fdj"}},
        // The open list is now a search result, so every list is searched.
        {"live SETS",
         false,
         4,
         {"Alpha", "Gamma"},
         "2 titles in live SETS",
         {"House.ldj", "Techno.ldj", "Empty house.ldj", "live SETS.fdj"}},
        {"zzz",
         true,
         4,
         {},
         "0 title finded with: \"zzz\"",
         {"House.ldj", "Techno.ldj", "Empty house.ldj", "live SETS.fdj"}},
        {"CLUB",
         false,
         2,
         {"Delta"},
         "1 titles in CLUB",
         {"House.ldj", "Techno.ldj", "Empty house.ldj", "live SETS.fdj", "CLUB.fdj"}},
        {"a/b;c",
         true,
         2,
         {},
         "0 title finded with: \"a/b;c\"",
         {"House.ldj", "Techno.ldj", "Empty house.ldj", "live SETS.fdj", "CLUB.fdj"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        // Row 4 is the live SETS result, so the open list is marked a search result whenever a
        // step starts there.
        open.kind = step.row == 4 ? ListKind::SearchResult : ListKind::Library;
        const SearchOutcome outcome =
            searchLibrary(folder, catalog, step.row, open, step.text, step.allLists);
        ASSERT_TRUE(outcome.ran);
        ASSERT_TRUE(outcome.save.ok) << outcome.save.error;
        EXPECT_EQ(titlesOf(open), step.titles);
        EXPECT_EQ(open.titleHeader, step.titleHeader);
        EXPECT_EQ(namesOf(catalog), step.catalog);
        if (!step.titles.empty()) {
            // The selected row is the last one, where the result's row stands.
            EXPECT_EQ(outcome.selectedListRow, static_cast<int>(catalog.entries.size()));
            continue;
        }
        // Nothing found: no list stands under the empty result, so "save" cannot replace one.
        EXPECT_EQ(outcome.selectedListRow, 0);
        // Copy taken so the save can be shown to change nothing.
        const auto lists = catalog.entries;
        const SaveResult saved = saveSelectedList(folder, open, catalog, outcome.selectedListRow);
        EXPECT_FALSE(saved.listWritten);
        EXPECT_FALSE(saved.removedFromCatalog);
        EXPECT_EQ(catalog.entries, lists);
    }
    EXPECT_FALSE(fs::exists(folder / "zzz.fdj"));
    const std::string written = readFile(folder / kCatalogFileName);
    // A result's row holds 0 titles and 0 seconds with its own time text, so its songs add nothing
    // to the totals.
    EXPECT_NE(written.find("\r\nlive SETS;.fdj;0;0;finded in other list;\r\n"), std::string::npos);
    // The file holds the second run's two results, not the first run's one.
    EXPECT_EQ(
        readFile(folder / "live SETS.fdj"),
        "Path of titles;2 titles in live SETS;Duration;Artist;Year;Genre;Comment;BPM;Album;\r\n"
        "/music/LiVe Sets/a.mp3;Alpha;00:03.000;Someone;;;;000.0;;\r\n"
        "/music/live sets/c.mp3;Gamma;00:03.000;Third;;;;000.0;;\r\n");

    // Text of only spaces runs no search and leaves the catalog as it was.
    const auto before = catalog.entries;
    EXPECT_FALSE(searchLibrary(folder, catalog, 1, open, "   ", true).ran);
    EXPECT_EQ(catalog.entries, before);
}

// Deleting a row removes its file, rewrites the catalog and opens the list now at the row above,
// or at row 1 when the first is deleted. When the last list goes, the row becomes 0, the open list
// empties and the catalog keeps only its header; files of other kinds stay.
TEST_F(Library, DeletingListsRemovesTheirFilesAndOpensTheListAbove) {
    const std::string techno = readFile(folder / "Techno.ldj");
    // A .cdj file in the same folder must outlive every delete.
    std::ofstream(folder / "Cue 1.cdj") << "cue";

    DeleteListOutcome deleted = deleteList(folder, catalog, 1, open);
    ASSERT_TRUE(deleted.result.ok);
    EXPECT_EQ(deleted.selectedListRow, 1);
    EXPECT_EQ(open.name, "Techno");
    EXPECT_EQ(titlesOf(open), (std::vector<std::string>{"Gamma", "Delta"}));
    EXPECT_FALSE(fs::exists(folder / "House.ldj"));
    // Totals after House goes: 2 + 1 titles and 6 + 3 = 9 s, under a minute.
    EXPECT_EQ(readFile(folder / kCatalogFileName),
              "Library list;;Sum titles: 3;9;= 0 min.(0 hours);\r\n"
              "Techno;.ldj;2;6;+- 0 min. (0 hours);\r\n"
              "Empty house;.ldj;1;3;+- 0 min. (0 hours);\r\n");

    deleted = deleteList(folder, catalog, 2, open);
    EXPECT_EQ(deleted.selectedListRow, 1);
    // Deleting another list leaves Techno's file byte for byte.
    EXPECT_EQ(readFile(folder / "Techno.ldj"), techno);
    deleted = deleteList(folder, catalog, 1, open);
    EXPECT_EQ(deleted.selectedListRow, 0);
    EXPECT_TRUE(open.entries.empty());
    EXPECT_EQ(open.titleHeader, "No library, no songs...");
    EXPECT_EQ(readFile(folder / kCatalogFileName),
              "Library list;;Sum titles: 0;0;= 0 min.(0 hours);\r\n");
    EXPECT_FALSE(fs::exists(folder / "Techno.ldj"));
    EXPECT_FALSE(fs::exists(folder / "Empty house.ldj"));
    EXPECT_TRUE(fs::exists(folder / "Cue 1.cdj"));
}

// removeListEntry takes a 1-based index, rewrites the header in "songs" wording and returns false
// for an index past the end. Saving a search result writes its .fdj file. deleteAllLists removes
// every list file and the catalog file, keeps other files, and sets a header that differs in case
// from deleteList's.
TEST_F(Library, DeleteAllSaveAndRemoveEntry) {
    open.entries = {song("/a", "A", ""), song("/b", "B", "")};
    ASSERT_TRUE(removeListEntry(open, 1));
    EXPECT_EQ(open.titleHeader, "1 songs in House");
    EXPECT_FALSE(removeListEntry(open, 2));

    // Searching "alpha" from row 1 adds the alpha result at row 4.
    ASSERT_TRUE(searchLibrary(folder, catalog, 1, open, "alpha", false).save.ok);
    open.entries[0].title = "Alpha edited";
    // Row 4 is alpha's .fdj row, so the edit goes to alpha.fdj and no .ldj file is made.
    const SaveResult saved = saveSelectedList(folder, open, catalog, 4);
    ASSERT_TRUE(saved.ok);
    EXPECT_FALSE(fs::exists(folder / "alpha.ldj"));
    EXPECT_NE(readFile(folder / "alpha.fdj").find(";Alpha edited;"), std::string::npos);

    std::ofstream(folder / "Cue 1.cdj") << "cue";
    ASSERT_TRUE(deleteAllLists(folder, catalog, open).ok);
    EXPECT_TRUE(catalog.entries.empty());
    EXPECT_EQ(open.titleHeader, "No library, No songs...");
    std::vector<std::string> left;
    for (const auto& file : fs::directory_iterator(folder))
        left.push_back(file.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"Cue 1.cdj"}));
}

} // namespace

namespace {

// A hand-edited catalog whose names climb out of the list folder.
TEST_F(Library, CatalogNamesNeverReachOutsideTheListFolder) {
    // A file outside the list folder that no list operation may touch.
    const fs::path victim = dir.path() / "victim";
    corvala::testing::writeFile(victim / "thesis.doc", "years of work");
    // The header row is empty and both rows try to climb with "..".
    corvala::testing::writeFile(folder / kCatalogFileName,
                                "Library list;;;;;\r\n../victim/thesis;.doc;1;1;t;\r\n"
                                "../../etc;.ldj;1;1;t;\r\n");
    ListCatalog read;
    ASSERT_TRUE(readCatalog(folder, read).ok);
    EXPECT_EQ(namesOf(read), (std::vector<std::string>{".._victim_thesis.ldj", ".._.._etc.ldj"}))
        << "names read as new names are made, with their kind's own extension";
    // Every path built from a read row lies directly in the list folder.
    for (const auto& entry : read.entries)
        EXPECT_EQ(listFilePath(folder, entry).parent_path(), folder) << entry.name;

    LibraryList shown;
    // Deleting everything the read catalog names must leave the outside file as it was.
    ASSERT_TRUE(deleteAllLists(folder, read, shown).ok);
    EXPECT_EQ(readFile(victim / "thesis.doc"), "years of work");
}

// Entries with every value a tag or a hand-edited file can bring: saved and opened again, each
// reads back as it was written, and saving that again writes the same bytes.
TEST_F(Library, EverySavedEntryReadsBackTheSame) {
    // Fields in LibraryEntry order: path, title, artist, album, year, genre, comment, duration,
    // BPM. They hold separators, line breaks, a tab, a control byte, a byte that is not UTF-8,
    // "inf" as BPM, and a 70000-character title.
    const std::vector<LibraryEntry> nasty = {
        {"/m/a.mp3", "Semi;colon", "Line\nbreak", "Tab\tbed", "1999", "Rock", "c;\r\n", "00:03.000",
         "128.0"},
        {"/m/b.mp3", " padded ", "   ", ";", ";;", "\x01", "caf\xe9", "00:01.000", "inf"},
        {"/m/c.mp3", std::string(70000, 'x'), "", "", "", "", "", "00:02.000", ""},
    };
    LibraryList list{"Nasty", ListKind::Library, "", nasty};
    // Count and seconds start empty; the save fills them.
    catalog.entries.push_back({"Nasty", ".ldj", "", "", ""});
    const int row = static_cast<int>(catalog.entries.size());
    ASSERT_TRUE(saveList(folder, list, catalog, row).ok);
    const std::string written = readFile(folder / "Nasty.ldj");

    LibraryList reopened;
    // Reopened through the same catalog row.
    ASSERT_EQ(openList(folder, catalog, row, reopened).outcome, OpenOutcome::Opened);
    ASSERT_EQ(reopened.entries.size(), nasty.size());
    // The one legacy byte reads as the character it meant, and is written so from then on.
    std::vector<LibraryEntry> expected = nasty;
    expected[1].comment = "café";
    // Compared through lineOf rather than field by field, since separators do not read back as
    // themselves: ';' comes back as ',' and a line break as a space, as the next two checks show.
    for (std::size_t i = 0; i < nasty.size(); ++i)
        EXPECT_EQ(lineOf(reopened.entries[i]), lineOf(expected[i])) << i;
    EXPECT_EQ(reopened.entries[0].title, "Semi,colon");
    EXPECT_EQ(reopened.entries[0].artist, "Line break");
    // Saving the reopened list must give the first file's bytes, except for the one converted
    // field.
    ASSERT_TRUE(saveList(folder, reopened, catalog, row).ok);
    std::string rewritten = written;
    // Four bytes, "caf" and the legacy byte, give way to the UTF-8 text.
    rewritten.replace(rewritten.find("caf\xe9"), 4, "café");
    EXPECT_EQ(readFile(folder / "Nasty.ldj"), rewritten);
}

// A list written before tags were decoded: its legacy text is found by what it says, in any
// case of its accented letters.
TEST_F(Library, SearchFindsAccentedTextOfOldAndNewListsInAnyCase) {
    // Written by hand, not through saveList, with a short header and an uppercase legacy byte in
    // the title.
    corvala::testing::writeFile(folder / "Old.ldj",
                                "Path of titles;1 titles in Old;\r\n"
                                "/m/old.mp3;CAF\xc9 DEL MAR;00:03.000;Someone;;;;000.0;;\r\n");
    // A row for it is added so searches over every list reach it.
    catalog.entries.push_back({"Old", ".ldj", "1", "3", "t"});
    // Old's row comes before New's, and the expected titles follow that order.
    addList("New", {song("/m/new.mp3", "Café del Mar", "Björk")});
    // Case is ignored for accented letters too, but an unaccented "cafe" matches neither title, so
    // accents are not folded away.
    const std::pair<std::string, std::vector<std::string>> searches[] = {
        {"café", {"CAFÉ DEL MAR", "Café del Mar"}},
        {"CAFÉ DEL", {"CAFÉ DEL MAR", "Café del Mar"}},
        {"bjÖrk", {"Café del Mar"}},
        {"cafe", {}},
    };
    for (const auto& [text, titles] : searches) {
        SCOPED_TRACE(text);
        open.kind = ListKind::Library;
        // The outcome is not checked; only the open list's titles are.
        searchLibrary(folder, catalog, 1, open, text, true);
        EXPECT_EQ(titlesOf(open), titles);
    }
}

} // namespace
