#pragma once
// What the cue view's mouse, keys and buttons do to the application's state: the target deck,
// click, Enter and double click on an entry, the Shift-move, copies from the library, and the
// cue list and cue-list catalog commands. The widgets translate events into these calls and
// then show the state; tests call them directly.

#include "library/LibraryModel.h"

#include <string>
#include <vector>

namespace corvala::program {
struct Program;
}

namespace corvala::cue {

// Refused (false) while `deck` is playing.
bool chooseTarget(program::Program& context, int deck);
// Right click and Ctrl + click: the other deck, under the same refusal.
bool switchTarget(program::Program& context);

// The mouse in the cue view, by entry row (0 when not on an entry). Everything but the
// release is ignored while `clickGuard` is set; every release restarts the guard's 500 ms.
void pressEntry(program::Program& context, int row, bool shift);
void releaseEntry(program::Program& context, int row);
void doubleClickEntry(program::Program& context, int row);
void enterEntry(program::Program& context);

// Double click or Enter in the library (after the selected cue entry) or a drop (after the
// entry under it). Ignored while `clickGuard` is set.
void copyFromLibrary(program::Program& context, const std::vector<library::LibraryEntry>& entries,
                     int insertionRow);
void copyAllFromLibrary(program::Program& context); // "all>cue"

void removeSelectedCueEntry(program::Program& context); // the Delete key
void clearCue(program::Program& context);               // "clear"
void saveCue(program::Program& context);                // "save"

// The cue-list catalog.
void selectCueList(program::Program& context, int row);
// "new" confirmed; false when the name is blank or taken (the panel stays open).
bool createNamedCueList(program::Program& context, const std::string& name);
void deleteSelectedCueList(program::Program& context); // asks first
// A click on the names' header; the open cue list keeps its selection.
void sortCueListNames(program::Program& context, bool ascending);

// Keeps `clickGuard` set for the next 500 ms at least.
void holdClicks(program::Program& context);

// The open cue list changed in a way that has no save of its own (delete, move, sort, clear):
// it is written a second after the last such change, so a crash or a quit loses nothing. The
// write waits while a crossfade runs.
void noteCueEdited(program::Program& context);
inline constexpr int kCueSaveDelayMs = 1000;
// Writes those changes now, if any wait (shut-down, or before another cue list opens).
void saveCueEdits(program::Program& context);

} // namespace corvala::cue
