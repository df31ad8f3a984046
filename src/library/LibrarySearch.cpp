/*
 * Runs a search over library lists and turns the hits into a search-result list with a catalog row
 * of its own. searchLibrary picks the lists to read from the catalog and drops any earlier result
 * for the same text, both its catalog row and its file. It then replaces the open list's entries
 * with every matching line, appends a catalog row, and hands both to saveList. saveList writes
 * them, or for an empty result drops that row again. The returned row is the new one's catalog
 * row, or 0.
 */
#include "library/LibrarySearch.h"

#include "text/LegacyText.h"
#include "text/ListFile.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

namespace corvala::library {

namespace fs = std::filesystem;

namespace {

constexpr const char* kResultTimeText = "finded in other list";

// Only library lists are ever read, so a search-result file never feeds a later search.
bool isLibraryList(const ListCatalogEntry& entry) {
    return kindOfExtension(entry.extension) == ListKind::Library;
}

// Taken before earlier results leave the catalog, so the rows still mean what was selected.
std::vector<ListCatalogEntry> listsToSearch(const ListCatalog& catalog, int selectedRow,
                                            bool allLists) {
    std::vector<ListCatalogEntry> lists;
    if (allLists) {
        std::copy_if(catalog.entries.begin(), catalog.entries.end(), std::back_inserter(lists),
                     isLibraryList);
    } else if (const ListCatalogEntry* selected = catalogRow(catalog, selectedRow)) {
        // A selected row that is not a library list yields nothing to search.
        if (isLibraryList(*selected)) lists.push_back(*selected);
    }
    return lists;
}

void removeEarlierResults(const fs::path& listFolder, ListCatalog& catalog,
                          const std::string& name) {
    std::erase_if(catalog.entries, [&](const ListCatalogEntry& entry) {
        if (entry.name != name || kindOfExtension(entry.extension) != ListKind::SearchResult)
            return false;
        std::error_code ignored;
        // A file that cannot be removed stays on disk; its catalog row goes all the same.
        fs::remove(listFilePath(listFolder, entry), ignored);
        return true;
    });
}

void appendMatches(const fs::path& file, const std::string& upperText,
                   std::vector<LibraryEntry>& found) {
    std::vector<std::string> lines;
    if (!text::readLines(file.string(), lines)) return;
    // Starts at the second line, so the file's first line is never a hit; an unreadable file adds
    // nothing.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // A line of an older list may hold legacy text: compared as it shows.
        if (text::upperForSearch(text::legacyToUtf8(lines[i])).find(upperText) !=
            std::string::npos)
            found.push_back(entryFromLine(lines[i]));
    }
}

} // namespace

std::string searchTitleHeader(std::size_t count, std::string_view text) {
    // Counts below 2 take the singular, so 0 and 1 both read "title".
    return std::to_string(count) + (count < 2 ? " title finded with: " : " titles finded with: ") +
           "\"" + std::string(text) + "\"";
}

SearchOutcome searchLibrary(const fs::path& listFolder, ListCatalog& catalog, int selectedListRow,
                            LibraryList& list, std::string_view text, bool allLists) {
    SearchOutcome outcome;
    outcome.selectedListRow = selectedListRow;
    const std::string wanted = text::trimmed(text);
    // A blank text returns with ran false and the caller's row unchanged, leaving the catalog, the
    // list and the files alone.
    if (wanted.empty()) return outcome;
    outcome.ran = true;
    allLists = allLists || list.kind == ListKind::SearchResult;
    const auto searched = listsToSearch(catalog, selectedListRow, allLists);
    const std::string name = listNameFrom(wanted);
    removeEarlierResults(listFolder, catalog, name);

    // The open list's entries are replaced, not merged with the hits.
    list.entries.clear();
    const std::string upperText = text::upperForSearch(text::legacyToUtf8(wanted));
    for (const auto& entry : searched)
        appendMatches(listFilePath(listFolder, entry), upperText, list.entries);
    // Hits without a path go before the count, so the header counts only what stays.
    std::erase_if(list.entries,
                  [](const auto& entry) { return text::trimmed(entry.path).empty(); });
    list.name = name;
    list.kind = ListKind::SearchResult;
    list.titleHeader = searchTitleHeader(list.entries.size(), wanted);

    // The "0" totals here are not final; saveList writes the catalog with fresh totals.
    catalog.entries.push_back(
        {name, extensionOf(ListKind::SearchResult), "0", "0", kResultTimeText});
    // Row 0 is the header, so the appended entry's row equals the entry count: with 3 entries
    // before, the result is row 4.
    outcome.selectedListRow = static_cast<int>(catalog.entries.size());
    outcome.save = saveList(listFolder, list, catalog, outcome.selectedListRow);
    outcome.found = list.entries.size();
    // The empty result on show belongs to no catalog row: were a list selected under it, its
    // "save" would store the empty result in that list's place and drop it from the catalog.
    if (outcome.save.removedFromCatalog) outcome.selectedListRow = 0;
    return outcome;
}

} // namespace corvala::library
