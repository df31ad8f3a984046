#pragma once
// Bringing the program up and down: the data folders, the engine, the settings, the window
// size for the desktop, the first deck loads from the cue list, and the shut-down routine.

#include <string>
#include <vector>

namespace corvala::program {
struct Program;
}

namespace corvala::app {

// $CORVALA_DATA when set, else $HOME/Corvala_data.
std::string defaultDataRoot();

// Starts the engine on the system's default output and configures it; false when it cannot,
// after which the program must end with the start-up warning.
bool startAudio(program::Program& context);
inline constexpr const char* kAudioStartWarning =
    "Audio driver is not or already loaded , the application will terminate...";

// Creates DataRoot/temp (with its parents); failures show up later, where files are written.
void createDataFolders(const program::Program& context);

struct WindowPlan {
    int width = 0, height = 0;
    bool maximised = false;
    bool centred = false;
    bool resizable = false;     // the frame edges resize the window
    bool settledAtOnce = false; // the layout counts as settled from the start
    bool warnSmallScreen = false;
};
inline constexpr const char* kSmallScreenWarning =
    "Corvala looks better with a screen resolution of minimum 1024 x 600 pixels...";

struct SavedSize {
    int width = 0, height = 0; // 0 = not saved
};
// Smaller than this the decks and the lists cannot be used.
inline constexpr SavedSize kSmallestWindow{800, 500};

// The saved window size as it may be used on a screen whose available area (without panels) is
// `available`: within that area and no smaller than kSmallestWindow (unless the area itself
// is). A size from a settings file of another screen, or a damaged one, would otherwise cost
// gigabytes of window buffers. A side not saved (0 or less) stays unsaved.
SavedSize fitSavedSize(SavedSize saved, SavedSize available);

// The window's size and state for a desktop and the saved size (0 = not saved).
WindowPlan planWindow(int desktopWidth, int desktopHeight, int savedWidth, int savedHeight);

// Reads the library catalog and opens the saved library list. Errors are passed over: the
// program starts with what could be read.
void loadLibraryAtStart(program::Program& context);

// Files given when the program is started become the cue list "Command line", which then opens
// in place of the saved one; files that cannot be played are named in a warning. Runs before
// loadCueListAtStart.
void openFilesAtStart(program::Program& context, const std::vector<std::string>& files);

// Reads the cue catalog, opens the saved cue list and loads its entries into the decks. A data
// folder without a cue list starts with an empty one, "Cue 1".
void loadCueListAtStart(program::Program& context);

// True on the first run: there is no list folder yet.
bool firstRun(const program::Program& context);
std::string welcomeQuestion();

// Writes the cue list's unsaved edits and the settings, stops and frees every stream, completes a
// recording, deletes the temporary audio files and frees the engine. Does nothing before start-up
// has completed.
void shutDown(program::Program& context);

} // namespace corvala::app
