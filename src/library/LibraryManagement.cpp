/*
 * Applies the panel's list commands to the catalog, the list files and the open list together,
 * always with 1-based catalog rows. After a deletion the catalog file is rewritten, and then
 * another list is opened or the open list is emptied.
 */
#include "library/LibraryManagement.h"

#include "text/ListFile.h"

#include <algorithm>
#include <system_error>

namespace corvala::library {

namespace fs = std::filesystem;

namespace {

// fs::remove reports no error for a path that does not exist, so a list file that is already gone
// counts as removed.
FileResult removeFile(const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error) return {false, error.message()};
    return {};
}

void emptyList(LibraryList& list, const char* titleHeader) {
    list.entries.clear();
    list.titleHeader = titleHeader;
}

} // namespace

SaveResult saveSelectedList(const fs::path& listFolder, LibraryList& list, ListCatalog& catalog,
                            int row) {
    const ListCatalogEntry* entry = catalogRow(catalog, row);
    if (!entry) return {};
    list.name = entry->name;
    list.kind = kindOfExtension(entry->extension);
    return saveList(listFolder, list, catalog, row);
}

DeleteListOutcome deleteList(const fs::path& listFolder, ListCatalog& catalog, int row,
                             LibraryList& list) {
    const ListCatalogEntry* entry = catalogRow(catalog, row);
    if (!entry) return {{}, row};
    DeleteListOutcome outcome{removeFile(listFilePath(listFolder, *entry)), row};
    // If the file could not be removed, the catalog is left as it was.
    if (!outcome.result.ok) return outcome;
    catalog.entries.erase(catalog.entries.begin() + (row - 1));
    outcome.result = writeCatalog(listFolder, catalog);
    if (catalog.entries.empty()) {
        emptyList(list, "No library, no songs...");
        outcome.selectedListRow = 0;
        return outcome;
    }
    // Deleting row 3 opens row 2, and deleting row 1 opens the new row 1. A read failure of that
    // list is reported only when the catalog write succeeded.
    outcome.selectedListRow = std::max(1, row - 1);
    const OpenResult opened = openList(listFolder, catalog, outcome.selectedListRow, list);
    if (outcome.result.ok && opened.outcome == OpenOutcome::ReadFailed)
        outcome.result = {false, opened.error};
    return outcome;
}

FileResult deleteAllLists(const fs::path& listFolder, ListCatalog& catalog, LibraryList& list) {
    FileResult result;
    for (const auto& entry : catalog.entries) {
        const FileResult removed = removeFile(listFilePath(listFolder, entry));
        // Every list file is tried even after one fails, and the first failure is the one
        // returned. The catalog is cleared and the open list emptied regardless.
        if (result.ok && !removed.ok) result = removed;
    }
    catalog.entries.clear();
    const FileResult removed = removeFile(listFolder / kCatalogFileName);
    if (result.ok && !removed.ok) result = removed;
    emptyList(list, "No library, No songs...");
    return result;
}

bool removeListEntry(LibraryList& list, int row) {
    if (row < 1 || static_cast<std::size_t>(row) > list.entries.size()) return false;
    list.entries.erase(list.entries.begin() + (row - 1));
    list.titleHeader = std::to_string(list.entries.size()) + " songs in " + list.name;
    return true;
}

} // namespace corvala::library
