/*
 * Checks how SessionLog turns event codes into six-cell rows of player, title, genre cell, BPM,
 * action and time, and that logEvent adds a row only while loggingOn is set. The row count, which
 * includes a title row, drives logPanelLayout's widths and scroll position. logCaption combines a
 * date with the time of the first entry. sortByColumn reorders the entries stably, with one
 * direction flag that flips on each press inside the six columns.
 */
#include "context/SessionLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvala::context {
namespace {

using namespace std::chrono;

// Each deck gives its title, genre label and BPM text. Rows copy the BPM text as given, leading
// zero included.
const LogDeckFacts kDeck1{"Blue Monday", "Genre: Synth Pop", "130.2"};
const LogDeckFacts kDeck2{"Inner City Life", "Genre: Drum and Bass", "087.0"};

TEST(SessionLog, EventCodesGiveTheirRows) {
    // The tens digit picks the action (1 Play, 2 Stop, 3 Resume, 4 Pause) and the units digit
    // picks deck 1 or 2. Codes 13, 0 and -11 still add a row, but with only the time filled.
    const std::vector<std::pair<int, LogRow>> cases = {
        {11, {"P 1", "Blue Monday", "Synth P", "130.2", "Play", "20:01"}},
        {12, {"P 2", "Inner City Life", "Drum an", "087.0", "Play", "20:01"}},
        {21, {"P 1", "Blue Monday", "Synth P", "130.2", "Stop", "20:01"}},
        {22, {"P 2", "Inner City Life", "Drum an", "087.0", "Stop", "20:01"}},
        {31, {"P 1", "Blue Monday", "Synth P", "130.2", "Resume", "20:01"}},
        {32, {"P 2", "Inner City Life", "Drum an", "087.0", "Resume", "20:01"}},
        {41, {"P 1", "Blue Monday", "Synth P", "130.2", "Pause", "20:01"}},
        {42, {"P 2", "Inner City Life", "Drum an", "087.0", "Pause", "20:01"}},
        {13, {"", "", "", "", "", "20:01"}},
        {0, {"", "", "", "", "", "20:01"}},
        {-11, {"", "", "", "", "", "20:01"}},
    };
    for (const auto& [code, row] : cases) {
        SCOPED_TRACE("code " + std::to_string(code));
        SessionLog log;
        log.writeLog(code, kDeck1, kDeck2, "20:01");
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0], row);
    }
}

// logEvent reports whether it wrote. The two presses made while logging was off add nothing, so
// only Play and Pause remain.
TEST(SessionLog, OnlyLogsWhileLoggingIsOn) {
    SessionLog log;
    EXPECT_TRUE(log.logEvent(11, kDeck1, kDeck2, "20:00"));
    log.loggingOn = false;
    EXPECT_FALSE(log.logEvent(21, kDeck1, kDeck2, "20:05"));
    EXPECT_FALSE(log.logEvent(12, kDeck1, kDeck2, "20:05"));
    log.loggingOn = true;
    EXPECT_TRUE(log.logEvent(41, kDeck1, kDeck2, "20:09"));

    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0][4], "Play");
    EXPECT_EQ(log.entries[1][4], "Pause");
}

TEST(SessionLog, GenreCellIsTheFirstSevenCharactersOfTheGenreTrimmed) {
    // The seven characters after "Genre: " are taken first, and then spaces are trimmed. For
    // "Genre:    Rock and Roll" that gives "   Rock", which becomes "Rock". Labels shorter than
    // the prefix give "". Characters are counted, not bytes: "Électro" is 7 characters in 8 bytes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Genre: Drum and Bass", "Drum an"},
        {"Genre: Rock", "Rock"},
        {"Genre:    Rock and Roll", "Rock"},
        {"Genre: Hip Hop", "Hip Hop"},
        {"Genre: ", ""},
        {"Genre", ""},
        {"", ""},
        {"Genre: Électronique", "Électro"}, // whole characters, never half of one
        {"Genre: 日本のポップス音楽", "日本のポップス"},
    };
    for (const auto& [label, cell] : cases)
        EXPECT_EQ(logGenreCell(label), cell) << label;
}

TEST(SessionLog, PanelWidensFromSeventeenRowsAndShowsTheLastFifteen) {
    struct Case {
        int rows;
        int panelWidth, listWidth, topRow;
        std::optional<int> selectedRow;
    };
    // Up to 16 rows the panel is 439 wide with no selection. From 17 rows it is 455 wide, the last
    // row is selected (rows - 1) and topRow is rows - 15. For example, 40 rows give topRow 25 and
    // selectedRow 39, which is 15 rows on screen.
    const std::vector<Case> cases = {
        {1, 439, 431, 1, std::nullopt},
        {16, 439, 431, 1, std::nullopt},
        {17, 455, 447, 2, 16},
        {40, 455, 447, 25, 39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows");
        const LogPanelLayout layout = logPanelLayout(c.rows);
        EXPECT_EQ(layout.panelWidth, c.panelWidth);
        EXPECT_EQ(layout.listWidth, c.listWidth);
        EXPECT_EQ(layout.topRow, c.topRow);
        EXPECT_EQ(layout.selectedRow, c.selectedRow);
    }
}

TEST(SessionLog, SixteenthEntryWidensThePanelAndClearingNarrowsIt) {
    SessionLog log;
    for (int i = 0; i < 15; ++i)
        log.writeLog(11, kDeck1, kDeck2, "20:" + std::to_string(10 + i));
    // 15 entries plus the title row make 16 rows, still the narrow panel.
    EXPECT_EQ(logPanelLayout(log.rowCount()).panelWidth, 439);

    log.writeLog(22, kDeck1, kDeck2, "20:25");
    const LogPanelLayout wide = logPanelLayout(log.rowCount());
    EXPECT_EQ(wide.panelWidth, 455);
    ASSERT_TRUE(wide.selectedRow);
    // Grid rows topRow..selectedRow are on screen: entries 2 to 16, the newest last.
    EXPECT_EQ(*wide.selectedRow - wide.topRow + 1, 15);
    // Grid row n holds entries[n - 1], since row 0 is the title. topRow 2 is the second entry,
    // written at 20:11, and selectedRow 16 is the newest entry, the Stop.
    EXPECT_EQ(log.entries[static_cast<std::size_t>(wide.topRow - 1)][5], "20:11");
    EXPECT_EQ(log.entries[static_cast<std::size_t>(*wide.selectedRow - 1)][4], "Stop");

    log.clearLog();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(log.rowCount(), 1) << "the title row stays";
    EXPECT_EQ(logPanelLayout(log.rowCount()).panelWidth, 439);
    // With no entries left, the caption carries no Init part.
    EXPECT_EQ(logCaption(log, 2026y / January / 5), "DJ session log for : Monday 05 January 2026");
}

TEST(SessionLog, CaptionNamesTheDateAndTheFirstEntry) {
    SessionLog log;
    const std::vector<std::pair<year_month_day, std::string>> dates = {
        {2026y / January / 5, "Monday 05 January 2026"},
        {2024y / February / 29, "Thursday 29 February 2024"},
        {2023y / December / 31, "Sunday 31 December 2023"},
        {2025y / September / 6, "Saturday 06 September 2025"},
    };
    for (const auto& [date, text] : dates)
        EXPECT_EQ(logCaption(log, date), "DJ session log for : " + text);

    log.writeLog(12, kDeck1, kDeck2, "21:47");
    log.writeLog(21, kDeck1, kDeck2, "21:52");
    // The Init time comes from the first entry (21:47), not the later one. The day is always two
    // digits and is preceded by the weekday.
    EXPECT_EQ(logCaption(log, 2026y / March / 14),
              "DJ session log for : Saturday 14 March 2026 Init : 21:47");
}

// Collects cell `index` of every entry in its current order.
std::vector<std::string> column(const SessionLog& log, int index) {
    std::vector<std::string> cells;
    for (const auto& row : log.entries)
        cells.push_back(row[static_cast<std::size_t>(index)]);
    return cells;
}

TEST(SessionLog, SortingByAColumnFlipsDirectionOnEachPress) {
    SessionLog log;
    const std::vector<std::pair<std::string, std::string>> songs = {
        {"bravo", "20:01"}, {"Alpha", "20:02"}, {"charlie", "20:03"}, {"alpha", "20:04"}};
    for (const auto& [title, time] : songs)
        log.writeLog(11, {title, "Genre: House", "124.0"}, kDeck2, time);
    log.writeLog(12, kDeck1, kDeck2, "20:05");

    // Case is ignored: "Alpha" and "alpha" compare equal and keep their writing order in both
    // directions, and "Inner City Life" sorts after "charlie".
    log.sortByColumn(1);
    EXPECT_EQ(column(log, 1),
              (std::vector<std::string>{"Alpha", "alpha", "bravo", "charlie", "Inner City Life"}));
    log.sortByColumn(1);
    EXPECT_EQ(column(log, 1),
              (std::vector<std::string>{"Inner City Life", "charlie", "bravo", "Alpha", "alpha"}));

    // Equal cells keep their order, so sorting by player keeps each deck's events in time order.
    log.sortByColumn(5); // ascending again
    // Every press flips the one direction flag, whatever the column: 1 ascending, 1 descending, 5
    // ascending, 0 descending. So here the P 1 rows keep the time order from the sort by column 5.
    log.sortByColumn(0); // descending
    EXPECT_EQ(column(log, 0), (std::vector<std::string>{"P 2", "P 1", "P 1", "P 1", "P 1"}));
    EXPECT_EQ(column(log, 5),
              (std::vector<std::string>{"20:05", "20:01", "20:02", "20:03", "20:04"}));

    const auto before = log.entries;
    const bool direction = log.sortDescending;
    // Only columns 0 to 5 exist. A press on 6 or -1 neither reorders the entries nor flips the
    // direction.
    log.sortByColumn(6);
    log.sortByColumn(-1);
    EXPECT_EQ(log.entries, before) << "a press outside the columns sorts nothing";
    EXPECT_EQ(log.sortDescending, direction);
}

} // namespace
} // namespace corvala::context
