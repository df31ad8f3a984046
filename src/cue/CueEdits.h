#pragma once
// Every edit of the cue list and its catalog. These functions change the model (and save where
// the edit saves); what the decks do is left to the caller, which gets the entries that are due
// to load and loads each into its deck only when that deck is neither playing nor paused.

#include "cue/CueModel.h"
#include "library/LibraryModel.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvala::cue {

// Where the open cue list is saved: the list folder, the catalog and the open cue list's row.
struct CueStore {
    std::filesystem::path listFolder;
    CueCatalog& catalog;
    int listRow = 0;
};

// An entry the list reached 1 or 2 entries with: deck 1 takes entry 1, deck 2 entry 2.
struct DeckLoad {
    int deck = 1;
    int row = 1;
    CueEntry entry;
};

struct CopyRequest {
    std::vector<library::LibraryEntry> entries; // the selected library entries, in list order
    std::string fromList;                       // the open library list's name
    int insertionRow = 0;                       // the selected cue entry, or the drop target
    int selectedRow = 0;                        // the selected cue entry
};

struct CopyOutcome {
    int copied = 0;
    // Entries whose file is missing or was never measured: not copied, and named together in
    // one warning (notCopiedMessage).
    int skipped = 0;
    std::vector<std::string> skippedPaths;
    int selectedRow = 0;
    std::vector<DeckLoad> loads; // in the order they fell due
    FileResult save;
};

// Double click, Enter or drop: each entry whose file exists and was measured is appended while
// the cue list has fewer than 2 entries, else inserted after the insertion row, which moves on
// by one for every requested entry. The cue list is saved once, after the last copy.
CopyOutcome copyToCue(CueStore store, CueList& list, const CopyRequest& request);

// "all>cue": the whole library list after the selected entry, unchecked, then one save.
CopyOutcome copyAllToCue(CueStore store, CueList& list, const library::LibraryList& library,
                         int selectedRow);

// The one warning for every entry a copy skipped: "This file does not exist or is corrupt or
// drive is not mounted..." and its path, or the same said of several, each named; empty for
// none.
std::string notCopiedMessage(const std::vector<std::string>& paths);

bool removeCueEntry(CueList& list, int row); // the Delete key; not saved
void clearCueList(CueList& list);            // "clear"; not saved

// Shift-drag: the entry of `fromRow` moves to `toRow` (not saved). Returns the row to select,
// 0 when either row is not an entry.
int moveCueEntry(CueList& list, int fromRow, int toRow);

// "Cue " + (number of cue lists + 1).
std::string newCueListName(const CueCatalog& catalog);

struct CreateCueOutcome {
    bool created = false; // false for a blank name or one the catalog already holds
    int listRow = 0;
    FileResult save;
};

// "new": the name (trimmed, made safe as a file name) joins the catalog and the entries shown
// are saved under it.
CreateCueOutcome createCueList(const std::filesystem::path& listFolder, CueCatalog& catalog,
                               const std::string& name, CueList& list);

struct DeleteCueOutcome {
    FileResult result;
    int listRow = 0; // the cue list selected afterwards
    CueOpen opened = CueOpen::NoList;
};

// "del": deletes the cue file of row `row`; when "cuename.ndj" exists the name leaves the
// catalog, the catalog is rewritten and the cue list before it is opened.
DeleteCueOutcome deleteCueList(const std::filesystem::path& listFolder, CueCatalog& catalog,
                               int row, CueList& list);

// Start-up: the cue list to open.
int startupCueListRow(int savedRow, const CueCatalog& catalog);

struct StartupLoads {
    int deck1Row = 0; // 0: nothing to load
    int deck2Row = 0;
    int selectedRow = 0;
};

// Start-up: which entries the decks load from a cue list of `count` entries.
StartupLoads startupLoads(int savedCueRow, int count);

} // namespace corvala::cue
