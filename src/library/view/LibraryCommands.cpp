/*
 * Carries out the library panel's commands as free functions over the Program's library state,
 * without touching widgets. Save, the two deletes, the statistics and the search first check
 * libraryCommandsAllowed. The deletes also need a selected catalog row and a yes answer. Each then
 * calls the library operation with the list folder, writes back the selected row it returns, and
 * warns when a FileResult failed. The panel reloads or refreshes its grids after calling them.
 */
#include "library/view/LibraryCommands.h"

#include "library/CatalogTotals.h"
#include "library/LibraryManagement.h"
#include "library/LibrarySearch.h"
#include "program/Program.h"
#include "text/ListFile.h"

namespace corvala::library {

namespace {

// A missing ask hook reads as no, so neither delete runs without an answer.
bool ask(const program::Program& context, const std::string& question) {
    return context.ui.ask && context.ui.ask(question);
}

// Only failures are shown; a successful FileResult stays silent.
void report(program::Program& context, const FileResult& result) {
    if (!result.ok) context.warn(result.error);
}

} // namespace

// The folder handed to every list operation here and to the adder's save.
std::filesystem::path listFolderOf(const program::Program& context) {
    return context.dataPath("list");
}

bool libraryCommandsAllowed(const program::Program& context) {
    // False until startup has completed, and false while the automix is mixing.
    return context.startupComplete && !context.automix.mixInProgress;
}

void openLibraryList(program::Program& context, int row) {
    LibraryState& library = context.library;
    // Rows are 1-based; a row catalogRow rejects, such as 0 after "del all", leaves the selected
    // row and the open list as they are.
    if (!catalogRow(library.catalog, row)) return;
    library.selectedListRow = row;
    const OpenResult opened = openList(listFolderOf(context), library.catalog, row, library.list);
    // Only a read failure warns; other outcomes leave the shown entries without a message.
    if (opened.outcome == OpenOutcome::ReadFailed) context.warn(opened.error);
}

void saveLibraryList(program::Program& context) {
    LibraryState& library = context.library;
    // An empty catalog leaves no list to write to, so save does nothing.
    if (!libraryCommandsAllowed(context) || library.catalog.entries.empty()) return;
    report(context, saveSelectedList(listFolderOf(context), library.list, library.catalog,
                                     library.selectedListRow));
}

void deleteLibraryList(program::Program& context) {
    LibraryState& library = context.library;
    const ListCatalogEntry* entry = catalogRow(library.catalog, library.selectedListRow);
    if (!libraryCommandsAllowed(context) || !entry) return;
    if (!ask(context, "Do you want to delete the list " + entry->name + " ?")) return;
    const DeleteListOutcome outcome =
        deleteList(listFolderOf(context), library.catalog, library.selectedListRow, library.list);
    // deleteList chooses the row to select after the removal; it is stored even when the result
    // reports an error.
    library.selectedListRow = outcome.selectedListRow;
    report(context, outcome.result);
}

void deleteAllLibraryLists(program::Program& context) {
    LibraryState& library = context.library;
    if (!libraryCommandsAllowed(context) || !catalogRow(library.catalog, library.selectedListRow))
        return;
    if (!ask(context, "Do you want to delete all the lists ?")) return;
    report(context, deleteAllLists(listFolderOf(context), library.catalog, library.list));
    // Row 0 means no list is selected once all lists are gone.
    library.selectedListRow = 0;
}

void showLibraryStatistics(program::Program& context) {
    if (!libraryCommandsAllowed(context)) return;
    const LibraryStatistics statistics = libraryStatistics(context.library.catalog);
    // The statistics also supply the time total, which the names grid shows as its third column
    // header.
    context.library.catalog.header.timeText = statistics.timeHeader;
    context.inform(statistics.message);
}

bool searchLibraryLists(program::Program& context) {
    LibraryState& library = context.library;
    if (!libraryCommandsAllowed(context)) return false;
    library.searchRunning = true;
    // A blank text returns false without searching, so the panel stays open.
    if (text::trimmed(library.searchText).empty()) return false;
    // Searching again while a search result is shown becomes a search over all lists.
    if (library.list.kind == ListKind::SearchResult) library.searchAllLists = true;
    const SearchOutcome outcome =
        searchLibrary(listFolderOf(context), library.catalog, library.selectedListRow, library.list,
                      library.searchText, library.searchAllLists);
    // searchLibrary decides which row is selected afterwards; a failure in writing the result list
    // is warned through outcome.save.
    library.selectedListRow = outcome.selectedListRow;
    report(context, outcome.save);
    library.adder.listName.clear();
    library.searchRunning = false;
    return true;
}

void removeLibraryEntry(program::Program& context, int row) {
    // Only the list in memory changes; its file is rewritten only by a later save.
    removeListEntry(context.library.list, row);
}

} // namespace corvala::library
