// List files and the catalog on disk: what a file gives when opened, what a save writes byte
// for byte, the catalog totals and the statistics.

#include "library/CatalogTotals.h"
#include "library/LibraryModel.h"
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
using corvala::testing::writeFile;

// Takes the fields in the order a list line holds them (path, title, duration, artist, year,
// genre, comment, BPM, album) and reorders them into LibraryEntry's own member order, so each
// expectation below reads like the line it stands for; fields not given stay empty.
LibraryEntry entry(std::string path, std::string title, std::string duration = "",
                   std::string artist = "", std::string year = "", std::string genre = "",
                   std::string comment = "", std::string bpm = "", std::string album = "") {
    // LibraryEntry's member order is path, title, artist, album, year, genre, comment, duration,
    // BPM; swapping two of these would quietly break every comparison below.
    return {std::move(path),    std::move(title),    std::move(artist),
            std::move(album),   std::move(year),     std::move(genre),
            std::move(comment), std::move(duration), std::move(bpm)};
}

// Only the entries are set; the header keeps its default, which a save fills with the totals.
ListCatalog catalogOf(std::vector<ListCatalogEntry> entries) {
    ListCatalog catalog;
    catalog.entries = std::move(entries);
    return catalog;
}

// Each test gets a fresh temporary directory; list files and the catalog go into its "list"
// subfolder.
class ListFiles : public ::testing::Test {
  protected:
    TempDir dir;
    // Members initialize in declaration order, so dir must stay above folder for dir.path() to be
    // usable here.
    fs::path folder = dir.path() / "list";
};

// Reading rules shown by the table: only the path is trimmed, other fields keep their spaces,
// fields past the ninth are ignored, a zero duration is still kept on opening, and a path holding
// ';' splits at its first separator. A row is dropped when its trimmed path is empty, when it has
// no separator at all, or when its title, trimmed, reads "000.0", as it does in a row whose fields
// have shifted.
TEST_F(ListFiles, OpeningReadsEachLineByTheFieldRuleAndDropsBrokenRows) {
    // Bytes that are not valid UTF-8 in a path must come back exactly as written.
    const std::string nonUtf8 = "/m/caf\xe9/\xff\xfe.mp3";
    // A title of 1 << 20 = 1048576 characters checks that no field length limit cuts the line.
    const std::string longTitle(1 << 20, 'x');
    // When kept is false the row must be missing from the result, and expected stays empty.
    struct Line {
        std::string text;
        bool kept;
        LibraryEntry expected;
    };
    const std::vector<Line> lines = {
        {"/m/set1/track01.mp3;My Song;03:41.250;Some Artist;1998;Dance;;128.0;Some Album;", true,
         entry("/m/set1/track01.mp3", "My Song", "03:41.250", "Some Artist", "1998", "Dance", "",
               "128.0", "Some Album")},
        {"  /m/a.mp3 ;Only title;", true, entry("/m/a.mp3", "Only title")},
        {"/m/b.mp3; Blank ; 00:10.000 ; Art ;", true,
         entry("/m/b.mp3", " Blank ", " 00:10.000 ", " Art ")},
        {"/m/c.mp3;T;00:01.000;a;y;g;c;b;al;extra;more;", true,
         entry("/m/c.mp3", "T", "00:01.000", "a", "y", "g", "c", "b", "al")},
        {"/m/failed.mp3;Failed;00:00.000;", true, entry("/m/failed.mp3", "Failed", "00:00.000")},
        // Legacy text of an older list reads as the characters it meant; a path stays bytes.
        {nonUtf8 + ";\xe9t\xe9;00:02.000;Bj\xf6rk;", true,
         entry(nonUtf8, "été", "00:02.000", "Björk")},
        {"/m/long.mp3;" + longTitle + ";00:03.000;", true,
         entry("/m/long.mp3", longTitle, "00:03.000")},
        {"/m/semi;colon.mp3;Title;", true, entry("/m/semi", "colon.mp3", "Title")},
        {"/m/shifted.mp3; 000.0 ;00:04.000;", false, {}},
        {"   ;Pathless;00:05.000;", false, {}},
        {"no separator at all", false, {}},
        {"/m/last.mp3;000.0;", false, {}},
    };
    // Two blank lines, one holding only spaces, come before the header; the header's second field,
    // trailing space included, becomes the list's title header.
    std::string file = "\r\n  \r\nPath of titles;12 titles in Mix ;Duration;\r\n";
    // Every line ends in CRLF except the /m/b row, which ends in a bare LF, so both endings must
    // split lines.
    for (const auto& line : lines)
        file += line.text + (line.text.starts_with("/m/b") ? "\n" : "\r\n");
    // The file name is the catalog row's name plus its extension.
    writeFile(folder / "Mix.ldj", file);

    LibraryList list;
    // A catalog row's fields are name, extension, title count, seconds and time text; openList
    // takes a 1-based row, so 1 picks this one.
    const auto catalog = catalogOf({{"Mix", ".ldj", "12", "60", ""}});
    ASSERT_EQ(openList(folder, catalog, 1, list).outcome, OpenOutcome::Opened);

    std::vector<LibraryEntry> expected;
    // Expected entries keep file order, minus the dropped rows.
    for (const auto& line : lines) {
        if (line.kept) expected.push_back(line.expected);
    }
    EXPECT_EQ(list.titleHeader, "12 titles in Mix ");
    EXPECT_EQ(list.name, "Mix");
    EXPECT_EQ(list.kind, ListKind::Library);
    // ASSERT rather than EXPECT, so the indexing loop never reads past either vector.
    ASSERT_EQ(list.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(list.entries[i], expected[i]) << "entry " << i;
}

// On save every field is trimmed, an entry whose duration is 00:00.000 is left out, ';' inside a
// field is written as ',', and other bytes go out unchanged. Both the list file and the catalog
// are rewritten, each line ending in CRLF.
TEST_F(ListFiles, SavingTrimsDropsUnmeasuredFilesAndWritesBothFilesExactly) {
    // Padded numbers and time texts in the rows show which values the save rewrites and which it
    // only trims or keeps.
    ListCatalog catalog = catalogOf({{"Mix", ".ldj", "3", " 75 ", " +- 1 min. (0 hours) "},
                                     {"Other", ".ldj", " 1 ", " 5 ", " +- 0 min. (0 hours) "}});
    // Fields are name, kind, title header and entries; the old header must give way to the count
    // of entries actually written.
    LibraryList list{"Mix", ListKind::Library, "old header", {}};
    list.entries = {
        entry(" /m/a.mp3 ", " A ", " 00:01.000 ", " Art ", "1999 ", " Rock", "", "000.0 ", " Al"),
        entry("/m/failed.mp3", "Failed", "00:00.000"),
        entry("/m/\xff.wav", "\xe9", "01:14.000", "", "", "", "c;", "120.0", ""),
    };

    // Row 1 is the catalog row of the list being saved.
    const SaveResult saved = saveList(folder, list, catalog, 1);

    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_TRUE(saved.listWritten);
    // The save also updates the header held in memory: 2 of the 3 entries survive.
    EXPECT_EQ(list.titleHeader, "2 titles in Mix");
    // The list file gets the nine-column header; below it, Mix's catalog row is recounted to 2
    // titles and 1 + 74 = 75 s, about 1 min, and the catalog header sums 2 + 1 titles and 75 + 5 =
    // 80 s, shown as 1 min.
    EXPECT_EQ(readFile(folder / "Mix.ldj"),
              "Path of titles;2 titles in Mix;Duration;Artist;Year;Genre;Comment;BPM;Album;\r\n"
              "/m/a.mp3;A;00:01.000;Art;1999;Rock;;000.0;Al;\r\n"
              "/m/\xff.wav;\xe9;01:14.000;;;;c,;120.0;;\r\n");
    // The saved list's row counts what its file holds; another row's seconds stay as held.
    EXPECT_EQ(readFile(folder / kCatalogFileName),
              "Library list;;Sum titles: 3;80;= 1 min.(0 hours);\r\n"
              "Mix;.ldj;2;75;+- 1 min. (0 hours);\r\n"
              "Other;.ldj;1; 5 ;+- 0 min. (0 hours);\r\n");
    // Exactly two directory entries: any temporary file used while writing must not be left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
        << "only the list and the catalog, no temporary file";

    // Reopening reads back the trimmed values and the new header.
    LibraryList reopened;
    ASSERT_EQ(openList(folder, catalog, 1, reopened).outcome, OpenOutcome::Opened);
    EXPECT_EQ(reopened.entries[0],
              entry("/m/a.mp3", "A", "00:01.000", "Art", "1999", "Rock", "", "000.0", "Al"));
    EXPECT_EQ(reopened.titleHeader, "2 titles in Mix");
}

// A file holding only its header opens with no entries and keeps that header. Saving a list with
// no entries writes no file and drops its row from the catalog in memory, while the catalog file
// on disk stays as it was.
TEST_F(ListFiles, HeaderOnlyFileOpensEmptyAndSavingAnEmptyListOnlyDropsItsCatalogRow) {
    writeFile(folder / "Solo.ldj", "Path of titles;Kept header;Duration;\r\n");
    // Catalog text not in catalog form makes any rewrite of the file show up in the final check.
    writeFile(folder / kCatalogFileName, "catalog as it was\r\n");
    ListCatalog catalog =
        catalogOf({{"Other", ".ldj", "1", "1", ""}, {"Solo", ".ldj", "0", "0", ""}});
    // The stale entry shows that opening replaces the list's entries rather than adding to them.
    LibraryList list{"Before", ListKind::Library, "before", {entry("/m/x.mp3", "X")}};

    // Row 2 is Solo.
    ASSERT_EQ(openList(folder, catalog, 2, list).outcome, OpenOutcome::Opened);
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(list.titleHeader, "Kept header");

    // Removing the file first means its absence after the save proves the save did not create it
    // again.
    fs::remove(folder / "Solo.ldj");
    const SaveResult saved = saveList(folder, list, catalog, 2);
    EXPECT_TRUE(saved.ok);
    EXPECT_TRUE(saved.removedFromCatalog);
    EXPECT_FALSE(saved.listWritten);
    EXPECT_FALSE(fs::exists(folder / "Solo.ldj"));
    ASSERT_EQ(catalog.entries.size(), 1u);
    EXPECT_EQ(catalog.entries[0].name, "Other");
    EXPECT_EQ(readFile(folder / kCatalogFileName), "catalog as it was\r\n");
}

// Totals trim each row's count and seconds and read them as whole numbers: "", "ten", "1.5", "x",
// "-", "1e3" and "99999999999" count as zero, while " 7 " gives 7 and "+2" gives 2. Minutes and
// hours round half to even: 90 s is 1.5 min, shown as 2; 150 s is 2.5 min, shown as 2; 1800 s is
// 0.5 h, shown as 0; 5430 s is 90.5 min, shown as 90, and about 1.51 h, shown as 2.
TEST_F(ListFiles, CatalogTotalsRoundHalfToEvenAndCountDamagedNumbersAsZero) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> countsAndSeconds;
        std::string headerLine;
    };
    const std::vector<Case> cases = {
        {{{"10", "600"}, {"0", "0"}, {"5", "1500"}},
         "Library list;;Sum titles: 15;2100;= 35 min.(1 hours);\r\n"},
        {{{"ten", "60"}, {" 7 ", "x"}, {"1.5", ""}},
         "Library list;;Sum titles: 7;60;= 1 min.(0 hours);\r\n"},
        {{{"", "90"}, {"+2", "-"}, {"99999999999", "1e3"}},
         "Library list;;Sum titles: 2;90;= 2 min.(0 hours);\r\n"},
        {{{"1", "150"}, {"1", "1650"}}, "Library list;;Sum titles: 2;1800;= 30 min.(0 hours);\r\n"},
        {{{"1", "5400"}, {"1", "30"}}, "Library list;;Sum titles: 2;5430;= 90 min.(2 hours);\r\n"},
        {{{"1", "150"}}, "Library list;;Sum titles: 1;150;= 2 min.(0 hours);\r\n"},
    };
    for (const auto& c : cases) {
        ListCatalog catalog;
        for (std::size_t i = 0; i < c.countsAndSeconds.size(); ++i) {
            // Rows are named "A", "B", "C" in order, so row 1 is the list being saved.
            const std::string name(1, static_cast<char>('A' + i));
            catalog.entries.push_back(
                {name, ".ldj", c.countsAndSeconds[i].first, c.countsAndSeconds[i].second, "t"});
        }
        // A search result's save leaves the rows' own numbers as they are.
        LibraryList list{"A", ListKind::SearchResult, "", {entry("/m/a.wav", "A", "00:01.000")}};
        const SaveResult saved = saveList(folder, list, catalog, 1);
        ASSERT_TRUE(saved.ok) << saved.error;
        const std::string written = readFile(folder / kCatalogFileName);
        // Only the catalog's first line, up to and including its first '\n', is compared.
        EXPECT_EQ(written.substr(0, written.find('\n') + 1), c.headerLine);
    }
}

// Statistics count every row as a list, search results included, and add up their counts and
// seconds. The header always says "lists", the message says "list" for one. In the last case "x"
// counts as 0 tunes, and 129600 s is 2160 min, 36 h and 1.5 days, shown as "+- 2" days.
TEST(CatalogStatistics, CountListsTunesMinutesHoursAndDays) {
    struct Case {
        std::vector<ListCatalogEntry> entries;
        std::string timeHeader;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{{"A", ".ldj", "10", "600", ""}},
         "= 1 lists, 0 hours)",
         "You have :\r\n1 list, \r\n10 tunes,\r\n10 minuts of music. (0 hours, or +- 0  days.)"},
        {{{"A", ".ldj", "10", "600", ""},
          {"B", ".ldj", "0", "0", ""},
          {"C", ".ldj", "5", "1500", ""}},
         "= 3 lists, 1 hours)",
         "You have :\r\n3 lists, \r\n15 tunes,\r\n35 minuts of music. (1 hours, or +- 0  days.)"},
        {{{"A", ".ldj", "x", "129600", ""}, {"hits", ".fdj", "0", "0", "finded in other list"}},
         "= 2 lists, 36 hours)",
         "You have :\r\n2 lists, \r\n0 tunes,\r\n2160 minuts of music. (36 hours, or +- 2  days.)"},
    };
    for (const auto& c : cases) {
        ListCatalog catalog;
        catalog.entries = c.entries;
        // libraryStatistics reads only the catalog rows.
        const LibraryStatistics statistics = libraryStatistics(catalog);
        EXPECT_EQ(statistics.timeHeader, c.timeHeader);
        EXPECT_EQ(statistics.message, c.message);
    }
}

// Reading the catalog keeps the header's values except its first field. Blank lines, rows whose
// name is only spaces and rows with no separator are skipped.
TEST_F(ListFiles, ReadingTheCatalogKeepsItsHeaderValuesAndDropsUnnamedRows) {
    writeFile(folder / kCatalogFileName, "Whatever;x;Sum titles: 99;123;= 2 min.(0 hours);\r\n\r\n"
                                         "House;.ldj;10;600;+- 10 min. (0 hours);\r\n"
                                         "  ;.ldj;1;1;;\r\n"
                                         "live;.fdj;0;0;finded in other list;\r\n"
                                         "Broken\r\n");
    ListCatalog catalog;
    ASSERT_TRUE(readCatalog(folder, catalog).ok);
    // "Whatever" in the file reads as "Library list"; the other four header fields stay as
    // written.
    EXPECT_EQ(catalog.header, (ListCatalogEntry{"Library list", "x", "Sum titles: 99", "123",
                                                "= 2 min.(0 hours)"}));
    const std::vector<ListCatalogEntry> expected = {
        {"House", ".ldj", "10", "600", "+- 10 min. (0 hours)"},
        {"live", ".fdj", "0", "0", "finded in other list"},
    };
    EXPECT_EQ(catalog.entries, expected);
    // startupListRow maps a stored row to one that exists: 0, and 7 past the two rows, give 1, 2
    // stays 2, and false as the second argument gives 0 whatever the row.
    EXPECT_EQ(startupListRow(0, true, catalog), 1);
    EXPECT_EQ(startupListRow(2, true, catalog), 2);
    EXPECT_EQ(startupListRow(7, true, catalog), 1);
    EXPECT_EQ(startupListRow(2, false, catalog), 0);
}

// With no list file, a row of 0 or a row past the end, openList reports NothingToOpen and leaves
// the shown list as it was. A missing catalog file reads as success and keeps the entries already
// held.
TEST_F(ListFiles, MissingFilesAndUnusableFoldersChangeNothingOrReportTheError) {
    LibraryList list{"Shown", ListKind::Library, "shown", {entry("/m/x.mp3", "X")}};
    const auto catalog = catalogOf({{"Gone", ".ldj", "1", "1", ""}});
    EXPECT_EQ(openList(folder, catalog, 1, list).outcome, OpenOutcome::NothingToOpen);
    EXPECT_EQ(openList(folder, catalog, 0, list).outcome, OpenOutcome::NothingToOpen);
    EXPECT_EQ(openList(folder, catalog, 2, list).outcome, OpenOutcome::NothingToOpen);
    EXPECT_EQ(list.name, "Shown");
    ASSERT_EQ(list.entries.size(), 1u);

    ListCatalog untouched = catalogOf({{"Keep", ".ldj", "1", "1", ""}});
    EXPECT_TRUE(readCatalog(folder, untouched).ok);
    EXPECT_EQ(untouched.entries.size(), 1u);

    // A regular file where a folder is needed makes the save fail, with a message in error.
    writeFile(dir.path() / "plain-file", "x");
    ListCatalog other = catalogOf({{"Shown", ".ldj", "1", "1", ""}});
    // The path runs through plain-file, so no folder can be made there.
    const SaveResult saved = saveList(dir.path() / "plain-file" / "list", list, other, 1);
    EXPECT_FALSE(saved.ok);
    EXPECT_FALSE(saved.error.empty());
}

// List names are trimmed, and each ';', '/' or tab becomes '_'; other bytes, multibyte UTF-8
// included, pass unchanged, and empty text gives an empty name.
TEST(ListNames, SeparatorsSlashesAndControlCharactersCannotReachTheFiles) {
    const std::pair<std::string, std::string> cases[] = {
        {"  Home ", "Home"},
        {"a;b", "a_b"},
        {"AC/DC", "AC_DC"},
        {"tab\there", "tab_here"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"", ""},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(listNameFrom(text), name) << text;
}

// "save" after songs were removed or dropped: the catalog row and the totals tell what the
// file now holds, not what the list held when it was made.
TEST_F(ListFiles, SavingCountsTheListAnewInItsCatalogRow) {
    // Fifty 60 s entries; entry 7 is left unmeasured, entry 9 lasts 61:30.500 = 3690.5 s, and the
    // first entry is removed before the save. That leaves 49, and the save drops the unmeasured
    // one: 48 entries, 47 × 60 + 3690.5 = 6510.5 s, stored as 6510, which shows as 108 min and 2
    // hours.
    ListCatalog catalog = catalogOf({{"Fifty", ".ldj", "50", "3000", "+- 50 min. (1 hours)"},
                                     {"Other", ".ldj", "10", "600", "+- 10 min. (0 hours)"}});
    LibraryList list{"Fifty", ListKind::Library, "", {}};
    for (int i = 0; i < 50; ++i)
        list.entries.push_back(entry("/m/" + std::to_string(i) + ".wav", "T", "01:00.000"));
    list.entries[7].duration = "00:00.000"; // never measured: the save drops it
    list.entries[9].duration = "61:30.500"; // minutes beyond 59
    list.entries.erase(list.entries.begin());

    ASSERT_TRUE(saveList(folder, list, catalog, 1).ok);

    // The dropped entry is also gone from the list held in memory.
    EXPECT_EQ(list.entries.size(), 48u);
    EXPECT_EQ(catalog.entries[0],
              (ListCatalogEntry{"Fifty", ".ldj", "48", "6510", "+- 108 min. (2 hours)"}));
    // The header adds the recounted 48 to Other's 10.
    EXPECT_EQ(catalog.header.titleCount, "Sum titles: 58");
    const std::string written = readFile(folder / kCatalogFileName);
    // Preceded by CRLF, so it matches a whole line and not the tail of one.
    EXPECT_NE(written.find("\r\nFifty;.ldj;48;6510;"), std::string::npos) << written;

    // durationSeconds trims the text and reads minutes:seconds with an optional fraction; minutes
    // may pass 59, but seconds of 61, a minus sign or non-digits give 0.
    const std::pair<std::string, double> durations[] = {
        {"03:41.250", 221.25}, {" 120:00.000 ", 7200}, {"00:00.000", 0}, {"", 0},
        {"3:61.000", 0},       {"ab:cd", 0},           {"-1:00.000", 0}, {"01:02", 62},
    };
    for (const auto& [text, seconds] : durations)
        EXPECT_DOUBLE_EQ(durationSeconds(text), seconds) << text;
}

} // namespace
