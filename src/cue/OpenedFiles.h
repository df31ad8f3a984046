#pragma once
// Files handed to the program when it starts (from a file manager or a shell): they become the
// cue list "Command line", whose first two entries the decks load. A file that cannot be played
// or cannot be written into a list is left out and named.

#include "cue/CueEdits.h"
#include "cue/CueModel.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::cue {

inline constexpr const char* kOpenedFilesListName = "Command line";

struct OpenedFiles {
    CueList list;
    std::vector<std::string> skipped; // as given
};

// Measures each file (relative paths against the working folder), in the order given.
OpenedFiles cueListFromFiles(audio::AudioEngine& engine, const std::vector<std::string>& files);

// "Files skipped, they cannot be played:" and the files, one per line; empty when none was.
std::string skippedFilesMessage(const std::vector<std::string>& skipped);

// Saves `list` as "Command line", replacing the list of that name from an earlier start or
// joining the catalog when there is none.
CreateCueOutcome storeOpenedFiles(const std::filesystem::path& listFolder, CueCatalog& catalog,
                                  CueList& list);

} // namespace corvala::cue
