/*
 * Collects the free functions that bring the program up and down. The data root, engine start and
 * data folders come first. planWindow and fitSavedSize are pure size rules. loadLibraryAtStart,
 * then openFilesAtStart, then loadCueListAtStart fill the lists and decks. openFilesAtStart must
 * come before loadCueListAtStart because it rewrites the cue-list settings that loadCueListAtStart
 * reads. shutDown saves and frees everything, only once startupComplete is set.
 */
#include "app/Startup.h"

#include "audio/AudioEngine.h"
#include "cue/OpenedFiles.h"
#include "cue/view/CueActions.h"
#include "deck/DeckOperations.h"
#include "deck/DeckTicker.h"
#include "devices/Devices.h"
#include "program/Program.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace corvala::app {

namespace fs = std::filesystem;

std::string defaultDataRoot() {
    // An empty CORVALA_DATA is ignored. With HOME unset or empty the result is "./Corvala_data".
    if (const char* custom = std::getenv("CORVALA_DATA"); custom && *custom) return custom;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Corvala_data";
}

bool startAudio(program::Program& context) {
    auto& engine = context.engine;
    // Devices are configured before init, and outputDevice is read from the engine only after a
    // successful init.
    devices::configureDevices(engine, context.audioSetup);
    if (!engine.init(audio::kDefaultDevice, audio::AudioEngine::kSampleRate, audio::kDeviceLatency))
        return false;
    context.outputDevice = engine.currentDevice();
    return true;
}

void createDataFolders(const program::Program& context) {
    std::error_code ignored;
    // Errors are deliberately discarded.
    fs::create_directories(context.dataPath("temp"), ignored);
}

namespace {
// With a minimum of 800: 3000 on a 1920 area gives 1920; 600 gives 800. An area of 700 gives 700,
// because the area wins over the minimum. 0 or less stays 0.
int fitSide(int saved, int smallest, int available) {
    if (saved <= 0) return 0;
    return std::min(std::max(saved, smallest), available);
}
} // namespace

SavedSize fitSavedSize(SavedSize saved, SavedSize available) {
    return {fitSide(saved.width, kSmallestWindow.width, available.width),
            fitSide(saved.height, kSmallestWindow.height, available.height)};
}

// Rules apply in order and later ones override. 1920×1080, unsaved, gives 1300×1000, centred and
// resizable. 1280×720 gives 1264×660, maximised and fixed. 800×600 warns and fills the desktop.
// 1920×720 ends centred and resizable, because the last rule overrides the short-screen one.
WindowPlan planWindow(int desktopWidth, int desktopHeight, int savedWidth, int savedHeight) {
    WindowPlan plan;
    plan.warnSmallScreen = desktopWidth < 1024;
    // An unsaved height is 1000 from 1000 px up, the desktop minus 60 from 700 to 999, and the
    // full desktop below 700.
    if (savedHeight != 0)
        plan.height = savedHeight;
    else if (desktopHeight > 699)
        plan.height = desktopHeight > 999 ? 1000 : desktopHeight - 60;
    else
        plan.height = desktopHeight;
    if (savedWidth != 0)
        plan.width = savedWidth;
    else
        plan.width = desktopWidth > 1299 ? 1300 : desktopWidth - 16;
    plan.resizable = true;
    if (desktopHeight < 760 && desktopWidth > 1023) {
        plan.settledAtOnce = plan.maximised = true;
        plan.resizable = false;
    }
    if (desktopWidth < 1024) {
        plan.settledAtOnce = plan.maximised = true;
        plan.width = desktopWidth;
        plan.height = desktopHeight;
        plan.resizable = false;
    }
    if (desktopWidth > 1300) {
        plan.settledAtOnce = plan.centred = plan.resizable = true;
        plan.maximised = false;
    }
    return plan;
}

bool firstRun(const program::Program& context) {
    std::error_code error;
    // The error-code form makes a failed check count as a first run, not an exception.
    return !fs::is_directory(context.dataPath("list"), error);
}

std::string welcomeQuestion() {
    const char* lines[] = {
        "Welcome in the Corvala world.",
        "",
        "First you need to create your library list(s)...,",
        "",
        "Then from library add some songs in the cue-play list...",
        "To add songs into Cue list :",
        "Drag and Drop tunes from library-list to cue-list (or DblClick)",
        "or click on [all>cue] to add all songs in cue",
        "",
        "Begin your mix clicking [The Hand]",
        "",
        "and Viva la MusiKa...",
        "",
        "Do you want to create your library-list(s) now ?",
    };
    std::string text;
    // Lines are joined with CRLF and have no trailing break; empty entries become blank lines.
    for (const char* line : lines)
        text += (text.empty() ? "" : "\r\n") + std::string(line);
    return text;
}

void shutDown(program::Program& context) {
    if (!context.startupComplete) return;
    // Pending events are processed before the cue edits and settings are saved, and again after.
    context.clock.processEvents();
    cue::saveCueEdits(context);
    context::writeSettings(context.dataPath("list/corvala.ini"), context.settings);
    context.clock.processEvents();
    context.heartbeat.stop();
    tempo::stopBpmJobs(context.tempoState);
    auto& engine = context.engine;
    // Streams stop before the recording is finished; channels and the engine are freed only after
    // it.
    for (deck::DeckState& deck : context.decks)
        deck.streams.stopAll();
    record::finishRecordingAtShutDown(context.recordDesk());
    engine.recordFree();
    for (deck::DeckState& deck : context.decks)
        deck.streams.freeChannel();
    engine.stop();
    const char* temporary[] = {"recfin.wav",  "recini.wav",  "rectmpi.wav",  "rectmpf.wav",
                               "recfin2.wav", "recini2.wav", "rectmpi2.wav", "rectmpf2.wav",
                               "reverse.wav", "reverse2.wav"};
    // Each temporary file is removed if present; missing files and errors are ignored.
    for (const char* name : temporary) {
        std::error_code ignored;
        fs::remove(context.dataPath(std::string("temp/") + name), ignored);
    }
    // Frees the engine for each device setDevice accepts. Equal monitor and output numbers are
    // tried twice.
    for (int device : {context.monitorDevice, context.outputDevice})
        if (engine.setDevice(device)) engine.free();
}

} // namespace corvala::app

namespace corvala::app {

namespace {
// Selects `row`, then loads deck `deckNumber`. The callers set selectedCueRow again after both
// loads.
void loadEntry(program::Program& context, int row, int deckNumber) {
    context.cue.selectedCueRow = row;
    deck::loadDeck(context, context.deck(deckNumber));
}
} // namespace

void loadLibraryAtStart(program::Program& context) {
    const fs::path listFolder = context.dataPath("list");
    library::LibraryState& library = context.library;
    library::readCatalog(listFolder, library.catalog);
    // The list area is part of every layout of this window, so the saved list always opens.
    library.selectedListRow =
        library::startupListRow(context.settings.libraryNamesRow, true, library.catalog);
    library::openList(listFolder, library.catalog, library.selectedListRow, library.list);
}

void openFilesAtStart(program::Program& context, const std::vector<std::string>& files) {
    if (files.empty()) return;
    cue::OpenedFiles opened = cue::cueListFromFiles(context.engine, files);
    if (!opened.skipped.empty()) context.warn(cue::skippedFilesMessage(opened.skipped));
    if (opened.list.entries.empty()) return;
    // Stored under the name kOpenedFilesListName; the outcome's listRow becomes the saved cue-list
    // row.
    const fs::path listFolder = context.dataPath("list");
    cue::CueCatalog catalog;
    cue::readCueCatalog(listFolder, catalog);
    const cue::CreateCueOutcome stored = cue::storeOpenedFiles(listFolder, catalog, opened.list);
    if (!stored.save.ok) {
        context.warn("Cannot save the cue list " + std::string(cue::kOpenedFilesListName) + ": " +
                     stored.save.error);
        return;
    }
    // The next loadCueListAtStart opens this list at entry 1.
    context.settings.cueListNamesRow = stored.listRow;
    context.settings.cueRow = 1;
}

void loadCueListAtStart(program::Program& context) {
    const fs::path listFolder = context.dataPath("list");
    cue::CueState& cue = context.cue;
    if (cue::readCueCatalog(listFolder, cue.catalog) && !cue.catalog.names.empty()) {
        const int saved = context.settings.cueListNamesRow;
        const int count = static_cast<int>(cue.catalog.names.size());
        // Saved rows are 1-based, and a row outside 1..count falls back to 1.
        cue.selectedCueListRow = saved >= 1 && saved <= count ? saved : 1;
        if (cue::openCueList(listFolder, cue.catalog, cue.selectedCueListRow, cue.list) ==
            cue::CueOpen::Corrupt)
            context.warn("Cue list is corrupt...");
    }
    // Without one, every song copied into the queue would be saved nowhere.
    if (cue::startWithCueList(listFolder, cue.catalog, cue.list)) cue.selectedCueListRow = 1;
    const int entries = static_cast<int>(cue.list.entries.size());
    const int savedRow = context.settings.cueRow;
    // A saved row of 5 in 8 entries loads 5 and 6. A saved row of 8 loads 8 into both decks. Out
    // of range, rows 1 and 2 load if they exist, and the selection is 1, or 0 for an empty list.
    if (savedRow >= 1 && savedRow <= entries) {
        loadEntry(context, savedRow, 1);
        loadEntry(context, savedRow < entries ? savedRow + 1 : savedRow, 2);
        cue.selectedCueRow = savedRow;
    } else {
        if (entries >= 1) loadEntry(context, 1, 1);
        if (entries >= 2) loadEntry(context, 2, 2);
        cue.selectedCueRow = entries >= 1 ? 1 : 0;
    }
    // Starts in move mode with moveFromRow reset to 0.
    cue.moveMode = true;
    cue.moveFromRow = 0;
}

} // namespace corvala::app
