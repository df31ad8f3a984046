/*
 * Turns the catalog's text fields into numbers and back again. Counts and seconds are read with
 * wholeNumber and entry durations with durationSeconds; minutes, hours and days are rounded half
 * to even by roundedQuotient before being written as text. describeSavedList fills one library
 * list's row from its entries. recomputeTotals and libraryStatistics both add up every row's
 * stored count and seconds through sumsOf, so each row's text must be current before either runs.
 */
#include "library/CatalogTotals.h"

#include "text/ListFile.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace corvala::library {

namespace {

std::string number(std::int64_t value) {
    return std::to_string(value);
}

struct Sums {
    std::int64_t titles = 0;
    std::int64_t seconds = 0;
};

// Sums what each row's text says, not what its list file holds; damaged fields add 0.
Sums sumsOf(const ListCatalog& catalog) {
    Sums sums;
    for (const auto& entry : catalog.entries) {
        sums.titles += wholeNumber(entry.titleCount);
        sums.seconds += wholeNumber(entry.seconds);
    }
    return sums;
}

} // namespace

std::int64_t wholeNumber(std::string_view text) {
    // A value that is not an integer counts as 0, so a save never stops half-way.
    const std::string value = text::trimmed(text);
    const char* first = value.data();
    const char* last = first + value.size();
    // from_chars rejects a leading '+', so a single one is skipped. "+-5" keeps its plus and
    // fails, and a lone "+" fails too; both give 0.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    // 32-bit, as the counts were always read; it also keeps every sum far from overflowing.
    std::int32_t parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed);
    // Trailing text such as "12a", or a value outside 32 bits, gives 0.
    if (error != std::errc{} || end != last) return 0;
    return parsed;
}

std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    // C++ division truncates toward zero. The adjustment below makes the quotient a floor and
    // keeps the remainder in 0…denominator − 1, so negative numerators round the same way.
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    const std::int64_t twice = 2 * remainder;
    // 91/60 gives quotient 1 and remainder 31, and 62 > 60, so the result is 2. 90/60 is a tie
    // with odd 1, so it becomes 2. 150/60 is a tie with even 2, so it stays 2. −90/60 floors to −2
    // with remainder 30, a tie with an even quotient, so it stays −2.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) ++quotient;
    return quotient;
}

std::int64_t roundHalfEven(double value) {
    // The default floating-point rounding mode is to nearest, ties to even.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

double durationSeconds(std::string_view duration) {
    const std::string text = text::trimmed(duration);
    // Only the first colon splits the text. In "1:02:03" the seconds text "02:03" does not parse
    // to its end, so the whole text gives 0.
    const auto colon = text.find(':');
    if (colon == std::string::npos) return 0;
    int minutes = 0;
    double seconds = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [minutesEnd, minutesError] = std::from_chars(first, first + colon, minutes);
    const auto [secondsEnd, secondsError] =
        std::from_chars(first + colon + 1, last, seconds, std::chars_format::fixed);
    const bool read = minutesError == std::errc{} && minutesEnd == first + colon &&
                      secondsError == std::errc{} && secondsEnd == last;
    // For example, "3:05.5" gives 185.5 and "75:00" gives 4500, while "3:75" and "-1:00" give 0.
    if (!read || minutes < 0 || seconds < 0 || seconds >= 60) return 0;
    return 60.0 * minutes + seconds;
}

void describeSavedList(ListCatalogEntry& row, const LibraryList& list) {
    // Only library lists are described; a row of any other kind keeps its fields as they are.
    if (list.kind != ListKind::Library) return;
    double total = 0;
    for (const LibraryEntry& entry : list.entries)
        total += durationSeconds(entry.duration);
    // The total is summed in doubles and rounded once, so entries of 0.5 s and 1.0 s make 1.5,
    // which rounds to 2.
    const std::int64_t seconds = roundHalfEven(total);
    // The count includes entries whose duration reads as 0.
    row.titleCount = number(static_cast<std::int64_t>(list.entries.size()));
    row.seconds = number(seconds);
    row.timeText = listTimeText(seconds);
}

std::string listTimeText(std::int64_t seconds) {
    // For example, 5400 seconds gives "+- 90 min. (2 hours)": 1.5 hours is a tie with odd 1, so it
    // rounds up to 2.
    return "+- " + number(roundedQuotient(seconds, 60)) + " min. (" +
           number(roundedQuotient(seconds, 3600)) + " hours)";
}

void recomputeTotals(ListCatalog& catalog) {
    const Sums sums = sumsOf(catalog);
    catalog.header.titleCount = "Sum titles: " + number(sums.titles);
    catalog.header.seconds = number(sums.seconds);
    catalog.header.timeText = "= " + number(roundedQuotient(sums.seconds, 60)) + " min.(" +
                              number(roundedQuotient(sums.seconds, 3600)) + " hours)";
}

LibraryStatistics libraryStatistics(const ListCatalog& catalog) {
    const Sums sums = sumsOf(catalog);
    const auto lists = static_cast<std::int64_t>(catalog.entries.size());
    // The catalog is only read; timeHeader is returned for the caller to put in place.
    const std::string hours = number(roundedQuotient(sums.seconds, 3600));
    LibraryStatistics statistics;
    statistics.timeHeader = "= " + number(lists) + " lists, " + hours + " hours)";
    // Any count below two, including none, takes the singular " list, ".
    statistics.message = "You have :\r\n" + number(lists) + (lists < 2 ? " list, " : " lists, ") +
                         "\r\n" + number(sums.titles) + " tunes,\r\n" +
                         number(roundedQuotient(sums.seconds, 60)) + " minuts of music. (" + hours +
                         " hours, or +- " + number(roundedQuotient(sums.seconds, 86400)) +
                         "  days.)";
    return statistics;
}

} // namespace corvala::library
