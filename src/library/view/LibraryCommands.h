#pragma once
// The library panel's commands on the application's state, with the guards and messages that
// go with them: opening a list from the names grid, "save", "del", "del all", "infos", the
// search, and the Delete key in the list. The widgets call these and then show the state.

#include <filesystem>

namespace corvala::program {
struct Program;
}

namespace corvala::library {

std::filesystem::path listFolderOf(const program::Program& context);

// The panel's commands wait for the window to be fully shown and stand still during a mix.
bool libraryCommandsAllowed(const program::Program& context);

// A click on a name: that list opens (a list whose file is gone leaves the shown entries).
void openLibraryList(program::Program& context, int row);

void saveLibraryList(program::Program& context);
void deleteLibraryList(program::Program& context);     // asks first
void deleteAllLibraryLists(program::Program& context); // asks first
void showLibraryStatistics(program::Program& context);

// "Search" with the panel's text and choice; false when the text is blank (the panel stays).
bool searchLibraryLists(program::Program& context);

// The Delete key in the list view; not saved.
void removeLibraryEntry(program::Program& context, int row);

} // namespace corvala::library
