#pragma once
// The library panel's commands on the application's state, with the guards and messages that
// go with them: opening a list from the names grid, "save", "del", "del all", "infos", the
// search, and the Delete key in the list. The widgets call these and then show the state.

#include <filesystem>

namespace corvala::app {
struct AppContext;
}

namespace corvala::library {

std::filesystem::path listFolderOf(const app::AppContext& context);

// The panel's commands wait for the window to be fully shown and stand still during a mix.
bool libraryCommandsAllowed(const app::AppContext& context);

// A click on a name: that list opens (a list whose file is gone leaves the shown entries).
void openLibraryList(app::AppContext& context, int row);

void saveLibraryList(app::AppContext& context);
void deleteLibraryList(app::AppContext& context);     // asks first
void deleteAllLibraryLists(app::AppContext& context); // asks first
void showLibraryStatistics(app::AppContext& context);

// "Search" with the panel's text and choice; false when the text is blank (the panel stays).
bool searchLibraryLists(app::AppContext& context);

// The Delete key in the list view; not saved.
void removeLibraryEntry(app::AppContext& context, int row);

} // namespace corvala::library
