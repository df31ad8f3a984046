#include "cue/view/CueActions.h"

#include "automix/Automix.h"
#include "cue/CueEdits.h"
#include "deck/DeckOperations.h"
#include "mixer/DeckVolume.h"
#include "program/Program.h"
#include "text/TextSort.h"

#include <algorithm>

namespace corvala::cue {

namespace {

constexpr int kClickGuardMs = 500;

std::filesystem::path listFolder(const program::Program& context) {
    return context.dataPath("list");
}

int entryCount(const program::Program& context) {
    return static_cast<int>(context.cue.list.entries.size());
}

bool isEntry(const program::Program& context, int row) {
    return row >= 1 && row <= entryCount(context);
}

const CueEntry& entryAt(const program::Program& context, int row) {
    return context.cue.list.entries[static_cast<std::size_t>(row - 1)];
}

deck::DeckState& targetDeck(program::Program& context) {
    return context.deck(context.cue.cueTarget);
}

bool idle(const deck::DeckState& deck) {
    return deck.transport == deck::Transport::Stopped;
}

// After a list was replaced or shortened the selection stays on an entry, or on none.
void keepSelectionOnEntries(program::Program& context) {
    int& row = context.cue.selectedCueRow;
    row = entryCount(context) == 0 ? 0 : std::clamp(row, 1, entryCount(context));
}

// The click rule: an idle target deck takes the entry unless it holds that file already.
void loadIntoIdleTarget(program::Program& context, int row) {
    deck::DeckState& deck = targetDeck(context);
    const CueEntry& entry = entryAt(context, row);
    if (entry.path == deck.filePath || !idle(deck)) return;
    deck::loadDeckEntry(context, deck, entry);
    context.infoBar = deck.title + " Cue " + std::to_string(deck.id.number);
}

// The entries a copy brought into an empty or one-entry list go to idle decks. These loads
// are the program's own, so the release of the click that caused them must not load again.
void loadDue(program::Program& context, const std::vector<DeckLoad>& loads) {
    for (const DeckLoad& load : loads) {
        deck::DeckState& deck = context.deck(load.deck);
        if (idle(deck)) deck::loadDeckEntry(context, deck, load.entry);
    }
    if (!loads.empty()) context.cue.moveMode = true;
}

void openSelectedCueList(program::Program& context) {
    CueState& cue = context.cue;
    cue.unsaved = false;
    if (openCueList(listFolder(context), cue.catalog, cue.selectedCueListRow, cue.list) ==
        CueOpen::Corrupt)
        context.warn("Cue list is corrupt...");
    keepSelectionOnEntries(context);
}

// A data folder that has no cue list gets an empty one, so the queue always has a file to go to.
void keepACueList(program::Program& context) {
    CueState& cue = context.cue;
    if (!startWithCueList(listFolder(context), cue.catalog, cue.list)) return;
    cue.selectedCueListRow = 1;
    cue.unsaved = false;
    keepSelectionOnEntries(context);
}

void writeCueEdits(program::Program& context) {
    CueState& cue = context.cue;
    const FileResult stored =
        storeCueList(listFolder(context), cue.list, cue.catalog, cue.selectedCueListRow);
    cue.unsaved = false;
    if (!stored.ok) context.warn(stored.error);
}

// The library rows of the songs a copy could not take stay marked until one is copied.
void markMissing(library::LibraryState& library, const std::vector<library::LibraryEntry>& tried,
                 const std::vector<std::string>& skipped) {
    for (const library::LibraryEntry& entry : tried)
        library.missingPaths.erase(entry.path);
    library.missingPaths.insert(skipped.begin(), skipped.end());
}

} // namespace

void noteCueEdited(program::Program& context) {
    CueState& cue = context.cue;
    if (!cue.saveTimer)
        cue.saveTimer = context.clock.makeTimer(kCueSaveDelayMs, true, [&context] {
            // A crossfade is not held up by the disk; the edits wait for its end.
            if (context.automix.mixInProgress)
                context.cue.saveTimer->start();
            else
                saveCueEdits(context);
        });
    cue.unsaved = true;
    cue.saveTimer->start();
}

void saveCueEdits(program::Program& context) {
    CueState& cue = context.cue;
    if (cue.saveTimer) cue.saveTimer->stop();
    if (cue.unsaved) writeCueEdits(context);
}

void holdClicks(program::Program& context) {
    CueState& cue = context.cue;
    if (!cue.clickGuardTimer)
        cue.clickGuardTimer =
            context.clock.makeTimer(kClickGuardMs, true, [&cue] { cue.clickGuard = false; });
    cue.clickGuard = true;
    cue.clickGuardTimer->start();
}

bool chooseTarget(program::Program& context, int deck) {
    if (context.deck(deck).transport == deck::Transport::Playing) return false;
    context.cue.cueTarget = deck == 2 ? 2 : 1;
    return true;
}

bool switchTarget(program::Program& context) {
    return chooseTarget(context, context.cue.cueTarget == 2 ? 1 : 2);
}

void pressEntry(program::Program& context, int row, bool shift) {
    CueState& cue = context.cue;
    if (cue.clickGuard) return;
    cue.moveMode = shift;
    cue.moveFromRow = shift ? row : 0;
}

void releaseEntry(program::Program& context, int row) {
    CueState& cue = context.cue;
    // The guard lasts until 500 ms after the last release, and at least 500 ms after it was
    // set: a copy made by a double click in the library must not hold it for good.
    if (cue.clickGuard) {
        holdClicks(context);
        return;
    }
    if (cue.moveMode) {
        if (isEntry(context, cue.moveFromRow) && isEntry(context, row) && row != cue.moveFromRow) {
            cue.selectedCueRow = moveCueEntry(cue.list, cue.moveFromRow, row);
            noteCueEdited(context);
        }
        cue.moveMode = false;
        cue.moveFromRow = 0;
        return;
    }
    if (isEntry(context, row)) {
        cue.selectedCueRow = row;
        loadIntoIdleTarget(context, row);
    }
    cue.moveMode = false;
}

void doubleClickEntry(program::Program& context, int row) {
    if (context.cue.clickGuard) return;
    deck::DeckState& deck = targetDeck(context);
    if (deck.transport != deck::Transport::Playing) {
        if (deck.streams.channel()) deck::stopDeck(context, deck);
        // A paused deck refused the click's load; stopped now, it takes the entry.
        if (isEntry(context, row)) loadIntoIdleTarget(context, row);
        deck::playDeck(context, deck);
        mixer::applyDeckVolume(context, deck);
    }
    automix::requestMix(context);
    holdClicks(context);
}

void enterEntry(program::Program& context) {
    deck::DeckState& deck = targetDeck(context);
    if (deck.transport == deck::Transport::Playing) return;
    if (deck.streams.channel()) deck::stopDeck(context, deck);
    if (isEntry(context, context.cue.selectedCueRow))
        deck::loadDeckEntry(context, deck, entryAt(context, context.cue.selectedCueRow));
}

void copyFromLibrary(program::Program& context, const std::vector<library::LibraryEntry>& entries,
                     int insertionRow) {
    CueState& cue = context.cue;
    if (cue.clickGuard || entries.empty()) return;
    const CopyRequest request{entries, context.library.list.name, insertionRow, cue.selectedCueRow};
    const CopyOutcome outcome =
        copyToCue({listFolder(context), cue.catalog, cue.selectedCueListRow}, cue.list, request);
    markMissing(context.library, entries, outcome.skippedPaths);
    if (!outcome.skippedPaths.empty()) context.warn(notCopiedMessage(outcome.skippedPaths));
    if (outcome.copied > 0) cue.unsaved = false; // the save took every edit along
    if (!outcome.save.ok) context.warn(outcome.save.error);
    cue.selectedCueRow = outcome.selectedRow;
    keepSelectionOnEntries(context);
    loadDue(context, outcome.loads);
    holdClicks(context);
}

void copyAllFromLibrary(program::Program& context) {
    CueState& cue = context.cue;
    if (context.automix.mixInProgress || context.library.list.entries.empty()) return;
    const CopyOutcome outcome =
        copyAllToCue({listFolder(context), cue.catalog, cue.selectedCueListRow}, cue.list,
                     context.library.list, cue.selectedCueRow);
    cue.unsaved = false;
    if (!outcome.save.ok) context.warn(outcome.save.error);
    cue.selectedCueRow = outcome.selectedRow;
    keepSelectionOnEntries(context);
    loadDue(context, outcome.loads);
}

void removeSelectedCueEntry(program::Program& context) {
    if (!removeCueEntry(context.cue.list, context.cue.selectedCueRow)) return;
    keepSelectionOnEntries(context);
    noteCueEdited(context);
}

void clearCue(program::Program& context) {
    // Emptying the queue under a running crossfade would leave the mix without its next song.
    if (context.automix.mixInProgress) return;
    clearCueList(context.cue.list);
    context.cue.selectedCueRow = 0;
    context.cue.moveMode = false;
    noteCueEdited(context);
}

void saveCue(program::Program& context) {
    CueState& cue = context.cue;
    if (context.automix.mixInProgress) return;
    const FileResult saved =
        saveCueList(listFolder(context), cue.list, cue.catalog, cue.selectedCueListRow);
    cue.unsaved = false;
    if (!saved.ok) context.warn(saved.error);
    keepSelectionOnEntries(context);
    cue.moveMode = false;
}

void selectCueList(program::Program& context, int row) {
    if (!cueListName(context.cue.catalog, row)) return;
    saveCueEdits(context); // they belong to the list that closes
    context.cue.selectedCueListRow = row;
    openSelectedCueList(context);
}

bool createNamedCueList(program::Program& context, const std::string& name) {
    CueState& cue = context.cue;
    if (context.automix.mixInProgress) return false;
    // The open list keeps its edits; the new one starts as a copy of them.
    saveCueEdits(context);
    const CreateCueOutcome outcome =
        createCueList(listFolder(context), cue.catalog, name, cue.list);
    if (!outcome.created) return false;
    cue.selectedCueListRow = outcome.listRow;
    if (!outcome.save.ok) context.warn(outcome.save.error);
    keepSelectionOnEntries(context);
    cue.moveMode = false;
    return true;
}

void deleteSelectedCueList(program::Program& context) {
    CueState& cue = context.cue;
    const std::string* name = cueListName(cue.catalog, cue.selectedCueListRow);
    if (context.automix.mixInProgress || !name) return;
    if (!context.ui.ask || !context.ui.ask("Do you want to delete the cue list " + *name + " ?"))
        return;
    if (cue.saveTimer) cue.saveTimer->stop();
    cue.unsaved = false; // what waits belongs to the list that goes
    const DeleteCueOutcome outcome =
        deleteCueList(listFolder(context), cue.catalog, cue.selectedCueListRow, cue.list);
    if (!outcome.result.ok) context.warn(outcome.result.error);
    cue.selectedCueListRow = outcome.listRow;
    if (outcome.opened == CueOpen::Corrupt) context.warn("Cue list is corrupt...");
    if (cue.catalog.names.empty()) {
        // The last cue list went: the queue starts again, empty, in a new one.
        cue.list.entries.clear();
        keepACueList(context);
    }
    keepSelectionOnEntries(context);
    cue.moveMode = false;
}

void sortCueListNames(program::Program& context, bool ascending) {
    CueState& cue = context.cue;
    const std::string* open = cueListName(cue.catalog, cue.selectedCueListRow);
    const std::string openName = open ? *open : std::string();
    text::sortRowsByText(
        cue.catalog.names, [](const std::string& name) -> const std::string& { return name; },
        ascending);
    const auto found = std::find(cue.catalog.names.begin(), cue.catalog.names.end(), openName);
    if (open && found != cue.catalog.names.end())
        cue.selectedCueListRow = static_cast<int>(found - cue.catalog.names.begin()) + 1;
}

} // namespace corvala::cue
