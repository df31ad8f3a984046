#pragma once
// What the application keeps of the library: the catalog, the one open list and its catalog
// row, the add panel's run and the search panel's choices.

#include "library/LibraryAdder.h"
#include "library/LibraryModel.h"

#include <set>
#include <string>

namespace corvala::library {

struct LibraryState {
    LibraryState() { adder.list = &list; }
    // The adder points at `list`; a copy would fill the wrong one.
    LibraryState(const LibraryState&) = delete;
    LibraryState& operator=(const LibraryState&) = delete;

    ListCatalog catalog;
    LibraryList list;
    int selectedListRow = 0; // catalog row of the open list; 0 = none
    AdderState adder;
    std::string searchText;
    bool searchAllLists = false;
    bool searchRunning = false;
    // Songs a copy into the cue list found missing or unplayable: their rows are marked.
    std::set<std::string> missingPaths;
};

} // namespace corvala::library
