#pragma once
// Filling library lists from a folder, one item of the panel's file list per add-timer tick,
// then optionally from each direct sub-folder. The timer and the panel live in the view; they
// call these steps in order:
//   beginRun → startFolderRun → addNextFile … until it reports `finished` → finishFolderRun →
//   startNextSubfolder (true: startFolderRun again; false: the run is over).

#include "library/FolderScan.h"
#include "library/LibraryModel.h"
#include "library/TrackFacts.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::library {

struct AdderState {
    bool addToCurrentList = false; // false: the run creates a new list
    bool selectedOnly = false;
    bool skipBpm = true;
    bool includeSubfolders = false;
    std::string folder;            // the panel's folder
    std::string listName;          // the panel's name field
    std::vector<FolderItem> items; // the panel's file list
    std::size_t addFileIndex = 0;
    float addSecondsTotal = 0;
    std::string addBaseFolder;
    std::string addBaseName;
    std::vector<std::string> subfolders; // folder names, without brackets
    std::size_t subfolderIndex = 0;
    bool inSubfolders = false;
    bool addRunning = false;
    LibraryList* list = nullptr; // the open list the run fills; not owned
    BpmDetector detectBpm;       // set by whoever runs the adder; none finds no BPM
    // Told each readable file the run lists (the program queues its analysis); may be empty.
    std::function<void(const std::string& path)> fileAdded;
    // What the run left out, and why; each run names only its own.
    std::vector<std::string> unlistable;    // paths a list line cannot hold (";", line breaks)
    std::vector<std::string> notPlayable;   // names of files in no format the decks play
    std::vector<std::string> unreadable;    // paths the engine could not open
    std::vector<std::string> drmProtected;  // paths of sound encrypted by its seller
    std::vector<std::string> undecodable;   // paths of sound in a codec without a decoder
    std::size_t alreadyListed = 0;          // files the list held already
    std::size_t added = 0;                  // entries the run appended
    std::unordered_set<std::string> listed; // the list's paths, as sameFileKey gives them
};

// "add all files" / "add selected": remembers the panel's folder and name for the sub-folders.
void beginRun(AdderState& state, bool selectedOnly);

enum class RunStart {
    Started,
    ListExists, // "List " + listName + " already exists..."
    NoItems,    // "No MP3 to save in " + trimmed listName + "..."
};

// In new-list mode appends the new list to the catalog, selects it (`selectedListRow`) and
// empties the open list.
RunStart startFolderRun(AdderState& state, ListCatalog& catalog, int& selectedListRow);

struct AddTick {
    bool finished = false;
    std::string checking; // the file just measured ("Checking " + it), empty when skipped
};

// One tick: looks at the next item and, when it is an audio file to add, measures it and
// appends its entry to the list.
AddTick addNextFile(AdderState& state, audio::AudioEngine& engine);

// Stores the run's count and time on the selected catalog row and saves the list.
SaveResult finishFolderRun(AdderState& state, const std::filesystem::path& listFolder,
                           ListCatalog& catalog, int selectedListRow);

// The warning at the end of a run that left files out, naming the first of them.
std::string unlistableMessage(const std::vector<std::string>& paths);

// What a run added and what it left out, by reason; empty when it left nothing out.
std::string skippedMessage(const AdderState& state);

// Two paths of one file give the same key ("a//b/../c.wav" and "a/c.wav").
std::string sameFileKey(const std::string& path);

// Moves the panel to the next collected sub-folder (and, in new-list mode, names its list
// base name + "_" + folder name); false when none is left.
bool startNextSubfolder(AdderState& state);

} // namespace corvala::library
