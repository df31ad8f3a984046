#pragma once
// The numbers the catalog shows: per-list playing time, the header totals recomputed at each
// save, and the statistics of the "infos" command. Rounding is to the nearest integer, halves
// to even, everywhere.

#include "library/LibraryModel.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvala::library {

// The value of a count or seconds field; empty or damaged text gives 0.
std::int64_t wholeNumber(std::string_view text);

// numerator / denominator (denominator > 0), rounded half to even.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator);

std::int64_t roundHalfEven(double value);

// The seconds of a list entry's duration text ("mm:ss.mmm", minutes not limited); 0 when the
// text is no such duration.
double durationSeconds(std::string_view duration);

// A library list's own catalog row after a save: its count, seconds and time text say what the
// file now holds. A search result's row keeps its "0", "0" and "finded in other list".
void describeSavedList(ListCatalogEntry& row, const LibraryList& list);

// "+- " minutes " min. (" hours " hours)": the time column of one library list.
std::string listTimeText(std::int64_t seconds);

// Sets the header's "Sum titles: " count, total seconds and "= M min.(H hours)" text.
void recomputeTotals(ListCatalog& catalog);

struct LibraryStatistics {
    std::string timeHeader; // the catalog's new time header
    std::string message;    // the text of the information box
};

LibraryStatistics libraryStatistics(const ListCatalog& catalog);

} // namespace corvala::library
