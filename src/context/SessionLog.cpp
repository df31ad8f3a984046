/*
 * Keeps the session log's rows and the rules for filling, sorting, sizing and captioning it. A
 * transport code is looked up in a fixed table that names the deck and status, and that deck's
 * facts fill the row, the genre cut to a fixed count of UTF-8 characters. Every row carries the
 * caller's time text in the time column. Sorting reorders the rows in place, so the caption's
 * start time follows the current order.
 */
#include "context/SessionLog.h"

#include "text/ListFile.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace corvala::context {

namespace {

constexpr std::size_t kGenrePrefixLength = 7; // "Genre: "
// Characters, not bytes, of the genre kept after the prefix.
constexpr std::size_t kGenreCellLength = 7;
constexpr int kWideFromRows = 17;
constexpr int kVisibleRowsWhenWide = 15;

struct LogEvent {
    int code;
    int deck;
    const char* status;
};

// A code missing from this table still adds a row, holding only the time.
constexpr std::array<LogEvent, 8> kEvents{{{11, 1, "Play"},
                                           {12, 2, "Play"},
                                           {21, 1, "Stop"},
                                           {22, 2, "Stop"},
                                           {31, 1, "Resume"},
                                           {32, 2, "Resume"},
                                           {41, 1, "Pause"},
                                           {42, 2, "Pause"}}};

const LogEvent* findEvent(int code) {
    const auto* it = std::find_if(kEvents.begin(), kEvents.end(),
                                  [code](const LogEvent& event) { return event.code == code; });
    return it == kEvents.end() ? nullptr : it;
}

// Byte offset of the `count`-th character of UTF-8 text, so a cut never splits a character.
std::size_t characterOffset(std::string_view text, std::size_t from, std::size_t count) {
    // Each step moves past one lead byte, then past any continuation bytes (10xxxxxx), so "É"
    // counts as one character of two bytes; text that ends early stops the count at its size.
    auto isContinuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    std::size_t offset = from;
    for (; count > 0 && offset < text.size(); --count) {
        ++offset;
        while (offset < text.size() && isContinuation(text[offset]))
            ++offset;
    }
    return offset;
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    // Bytes are compared after std::tolower, so "abc" and "ABC" are equal and a shorter prefix
    // sorts first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Indexed by weekday::c_encoding, which gives 0 for Sunday.
constexpr std::array<const char*, 7> kDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames{"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};

// dddd dd mmmm yyyy
std::string longDate(std::chrono::year_month_day date) {
    const std::chrono::weekday day{std::chrono::sys_days{date}};
    const unsigned dayOfMonth = static_cast<unsigned>(date.day());
    const std::string year = std::to_string(static_cast<int>(date.year()));
    // Day padded to two digits and year to four, so a day 7 in year 987 shows as "07" and "0987".
    return std::string(kDayNames[day.c_encoding()]) + " " + (dayOfMonth < 10 ? "0" : "") +
           std::to_string(dayOfMonth) + " " + kMonthNames[static_cast<unsigned>(date.month()) - 1] +
           " " + std::string(year.size() < 4 ? 4 - year.size() : 0, '0') + year;
}

} // namespace

std::string logGenreCell(const std::string& genreLabel) {
    // For "Genre: Électro" the start is byte 7 and the end byte 15, since É takes two bytes; a
    // label of seven or fewer characters gives an empty cell.
    const std::size_t start = characterOffset(genreLabel, 0, kGenrePrefixLength);
    const std::size_t end = characterOffset(genreLabel, start, kGenreCellLength);
    return text::trimmed(std::string_view(genreLabel).substr(start, end - start));
}

void SessionLog::writeLog(int code, const LogDeckFacts& deck1, const LogDeckFacts& deck2,
                          const std::string& timeText) {
    LogRow row;
    row[kLogTimeColumn] = timeText;
    if (const LogEvent* event = findEvent(code)) {
        const LogDeckFacts& deck = event->deck == 1 ? deck1 : deck2;
        // Only the deck named by the code is read; the other deck's facts are ignored.
        row[0] = event->deck == 1 ? "P 1" : "P 2";
        row[1] = deck.title;
        row[2] = logGenreCell(deck.genreLabel);
        row[3] = deck.bpmText;
        row[4] = event->status;
    }
    entries.push_back(std::move(row));
}

void SessionLog::writeNote(const std::string& line, const std::string& timeText) {
    LogRow row;
    row[0] = "Note";
    row[1] = line;
    row[kLogTimeColumn] = timeText;
    entries.push_back(std::move(row));
}

void SessionLog::logLateBuffers(std::uint64_t total, const std::string& timeText) {
    if (!loggingOn) return;
    LogRow row;
    row[0] = "Out";
    // "1 late buffer", but "0 late buffers" and "2 late buffers".
    row[1] = std::to_string(total) + (total == 1 ? " late buffer" : " late buffers");
    row[4] = "Late";
    row[kLogTimeColumn] = timeText;
    entries.push_back(std::move(row));
}

bool SessionLog::logEvent(int code, const LogDeckFacts& deck1, const LogDeckFacts& deck2,
                          const std::string& timeText) {
    if (!loggingOn) return false;
    writeLog(code, deck1, deck2, timeText);
    return true;
}

void SessionLog::sortByColumn(int column) {
    // A column out of range leaves the rows and the next direction as they are.
    if (column < 0 || column >= kLogColumnCount) return;
    const auto index = static_cast<std::size_t>(column);
    const bool descending = sortDescending;
    // Descending swaps the arguments rather than negating the test, so equal cells keep their
    // order as stable_sort promises.
    std::stable_sort(entries.begin(), entries.end(),
                     [index, descending](const LogRow& a, const LogRow& b) {
                         return descending ? lessIgnoringCase(b[index], a[index])
                                           : lessIgnoringCase(a[index], b[index]);
                     });
    // One flag serves all columns: sorting Song and then Genre sorts Genre descending.
    sortDescending = !sortDescending;
}

LogPanelLayout logPanelLayout(int rowCount) {
    if (rowCount < kWideFromRows) return {439, 431, 1, std::nullopt};
    // For 20 grid rows the top row is 5, so rows 5 to 19 show (15 rows), and row 19, the last, is
    // selected.
    return {455, 447, rowCount - kVisibleRowsWhenWide, rowCount - 1};
}

std::string logCaption(const SessionLog& log, std::chrono::year_month_day date) {
    std::string caption = "DJ session log for : " + longDate(date);
    // The first entry in the current order, so after a sort this is whichever row sorts first, not
    // necessarily the earliest.
    if (!log.entries.empty()) caption += " Init : " + log.entries.front()[kLogTimeColumn];
    return caption;
}

} // namespace corvala::context
