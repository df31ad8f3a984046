#pragma once
// The DJ session log: one row per Play, Stop, Resume and Pause while logging is on, kept in
// memory for the life of the process and never saved. This is the log's state and rules; the
// floating panel that shows it lives with the views.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvala::context {

inline constexpr int kLogColumnCount = 6;
inline constexpr std::array<const char*, kLogColumnCount> kLogColumnTitles{
    "Player", "Song", "Genre", "BMP", "Statut", "Time"};
inline constexpr std::array<int, kLogColumnCount> kLogColumnWidths{49, 157, 63, 41, 51, 68};
inline constexpr int kLogRowHeight = 21;
inline constexpr int kLogTimeColumn = 5;

using LogRow = std::array<std::string, kLogColumnCount>;

// What a log row shows of one deck, taken from the deck at the moment of the event.
struct LogDeckFacts {
    std::string title;
    std::string genreLabel; // "Genre: " followed by the genre, as the deck shows it
    std::string bpmText;
};

// How the panel is sized and scrolled for a number of grid rows (title row included).
struct LogPanelLayout {
    int panelWidth = 0;
    int listWidth = 0;
    int topRow = 1;                 // first grid row shown under the title
    std::optional<int> selectedRow; // set when the last row is to be selected
};

struct SessionLog {
    std::vector<LogRow> entries; // the events in order, without the title row
    bool loggingOn = true;
    bool panelVisible = false;
    bool sortDescending = false; // direction of the next sort by a column; flips after each

    // Grid rows, the title row included.
    int rowCount() const { return static_cast<int>(entries.size()) + 1; }

    // Adds the row for a transport event (11/12 Play, 21/22 Stop, 31/32 Resume, 41/42 Pause
    // of deck 1/2). Another code adds a row holding only the time. `timeText` is the local
    // time in the system's short format, passed in so the log never reads the clock.
    void writeLog(int code, const LogDeckFacts& deck1, const LogDeckFacts& deck2,
                  const std::string& timeText);

    // writeLog when logging is on; the one call the transport makes. True when a row was added.
    bool logEvent(int code, const LogDeckFacts& deck1, const LogDeckFacts& deck2,
                  const std::string& timeText);

    // A row of the program's own: "Note" and one line of a message too long for its box, kept
    // whether or not logging is on.
    void writeNote(const std::string& line, const std::string& timeText);
    // A row saying the output has been late `total` times so far, when logging is on.
    void logLateBuffers(std::uint64_t total, const std::string& timeText);

    // Removes every entry; the title row stays and the panel goes back to its narrow width.
    void clearLog() { entries.clear(); }

    // Sorts the entries by the text of one column (ignoring letter case, keeping the order of
    // equal cells) in the direction of sortDescending, then flips it for the next press.
    void sortByColumn(int column);
};

// The genre cell: the seven characters after "Genre: ", trimmed ("Drum and Bass" -> "Drum an").
std::string logGenreCell(const std::string& genreLabel);

// Narrow while everything fits; from 17 rows on, wider for the scroll bar, showing the last 15
// rows with the last one selected.
LogPanelLayout logPanelLayout(int rowCount);

// "DJ session log for : Monday 05 January 2026", plus " Init : " and the time of the first
// row when there is one.
std::string logCaption(const SessionLog& log, std::chrono::year_month_day date);

} // namespace corvala::context
