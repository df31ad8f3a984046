/*
 * Opens the platform file window on the data folder's record subfolder, with the heartbeat stopped
 * around it; when that folder is missing only a message appears.
 */
#include "record/RecManager.h"

#include <filesystem>

namespace corvala::record {

void manageRecordings(context::AppContext& app, bool mixInProgress) {
    if (mixInProgress) return;
    app.heartbeat.stop();
    app.inform("You may delete files by dragging to recycle-bin or using [Del] key...");
    const std::string folder = app.dataPath("record");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        app.inform("No record to manage...");
    else if (app.ui.browseFiles)
        app.ui.browseFiles(folder,
                           "Manage your records (use drag to recycle-bin or [Del] key to delete)",
                           "*.wav");
    // This is reached on every path past the mix check, so the watchdog comes back whether or not
    // the window opened.
    app.heartbeat.enableWatchdog();
}

} // namespace corvala::record
