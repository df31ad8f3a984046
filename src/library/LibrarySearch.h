#pragma once
// The search: every line of one library list, or of all of them, whose text (the path and so
// the folder names included) contains the search text without regard to case, gathered into a
// search-result list (<text>.fdj) with a catalog row of its own.

#include "library/LibraryModel.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvala::library {

struct SearchOutcome {
    bool ran = false;        // false for a blank search text
    std::size_t found = 0;   // entries in the result
    int selectedListRow = 0; // the result's catalog row; 0 when nothing matched
    SaveResult save;
};

// "0 title finded with: "x"", "2 titles finded with: "x"".
std::string searchTitleHeader(std::size_t count, std::string_view text);

// Searches the selected library list, or every library list when `allLists` is set or the open
// list is itself a search result. Earlier results for the same text are removed first, files
// included. With no match nothing is written, no catalog row stays and none is selected.
SearchOutcome searchLibrary(const std::filesystem::path& listFolder, ListCatalog& catalog,
                            int selectedListRow, LibraryList& list, std::string_view text,
                            bool allLists);

} // namespace corvala::library
