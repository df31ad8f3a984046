#pragma once
// What the program keeps of the cue list: the open list and its catalog, the selected entry,
// the deck the next entry goes to, the grid's move and click state, and edits not yet on disk.

#include "context/Clock.h"
#include "cue/CueModel.h"

#include <memory>

namespace corvala::cue {

struct CueState {
    CueList list;
    CueCatalog catalog;
    int selectedCueRow = 0;     // 1-based entry; 0 = none
    int selectedCueListRow = 0; // 1-based catalog position; 0 = none
    int cueRowShift = 0;
    int cueTarget = 1;
    bool moveMode = false;
    int moveFromRow = 0;
    bool clickGuard = false;
    std::unique_ptr<context::Timer> clickGuardTimer; // clears clickGuard; made on first use
    // Edits with no save of their own (delete, move, sort, clear) wait here for the save timer.
    bool unsaved = false;
    std::unique_ptr<context::Timer> saveTimer; // made on first use
};

} // namespace corvala::cue
