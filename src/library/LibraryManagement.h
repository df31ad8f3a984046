#pragma once
// The library panel's list commands besides adding and searching: "save", "del", "del all",
// and removing one entry of the open list.

#include "library/LibraryModel.h"

#include <filesystem>

namespace corvala::library {

// "save": the open list takes the name of catalog row `row` and is saved. It keeps the kind of
// that row, so saving a search result rewrites its ".fdj" file and never leaves a stray ".ldj"
// beside it. Nothing happens when the row does not exist.
SaveResult saveSelectedList(const std::filesystem::path& listFolder, LibraryList& list,
                            ListCatalog& catalog, int row);

struct DeleteListOutcome {
    FileResult result;
    int selectedListRow = 0; // the row opened afterwards; 0 when no list is left
};

// "del": deletes the list file of row `row`, removes the row and rewrites the catalog, then
// opens the list above it (or the new first one). With no list left the open list is emptied
// under the header "No library, no songs...".
DeleteListOutcome deleteList(const std::filesystem::path& listFolder, ListCatalog& catalog, int row,
                             LibraryList& list);

// "del all": every list file of the catalog and the catalog file go; cue lists stay.
FileResult deleteAllLists(const std::filesystem::path& listFolder, ListCatalog& catalog,
                          LibraryList& list);

// The Delete key in the list view (not saved): the header becomes count + " songs in " + name.
bool removeListEntry(LibraryList& list, int row);

} // namespace corvala::library
