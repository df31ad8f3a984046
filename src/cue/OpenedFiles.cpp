/*
 * Turns the files given at start into the "Command line" cue list and stores it in the catalog.
 * cueListFromFiles passes each path through openedEntry, and a file that fails goes to skipped
 * instead of the list. skippedFilesMessage folds skipped into one warning. storeOpenedFiles either
 * creates the list or writes over the catalog row of the same name.
 */
#include "cue/OpenedFiles.h"

#include "library/TrackFacts.h"
#include "text/ListFile.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace corvala::cue {

namespace {

// The entry for one file, or nothing when it cannot join a list.
std::optional<CueEntry> openedEntry(audio::AudioEngine& engine, const std::string& file) {
    std::error_code error;
    // lexically_normal removes "." and ".." segments; the error from absolute is checked on the
    // next line.
    const fs::path path = fs::absolute(file, error).lexically_normal();
    if (error || !fs::is_regular_file(path, error) || text::holdsSeparator(path.string()))
        return std::nullopt;
    // BPM is not measured, so each file costs only what the entry's other fields need.
    library::MeasuredFile measured = library::measureFile(
        engine, path.parent_path().string(), path.filename().string(), /*skipBpm=*/true);
    if (measured.entry.duration == library::kFailedDuration) return std::nullopt;
    return cueEntryFrom(measured.entry, kOpenedFilesListName);
}

} // namespace

OpenedFiles cueListFromFiles(audio::AudioEngine& engine, const std::vector<std::string>& files) {
    OpenedFiles opened;
    opened.list.name = kOpenedFilesListName;
    for (const std::string& file : files) {
        if (auto entry = openedEntry(engine, file))
            opened.list.entries.push_back(std::move(*entry));
        else
            opened.skipped.push_back(file);
    }
    return opened;
}

std::string skippedFilesMessage(const std::vector<std::string>& skipped) {
    if (skipped.empty()) return {};
    std::string message = "Files skipped, they cannot be played:";
    for (const std::string& file : skipped)
        message += "\n" + file;
    return message;
}

CreateCueOutcome storeOpenedFiles(const fs::path& listFolder, CueCatalog& catalog, CueList& list) {
    const auto found = std::find(catalog.names.begin(), catalog.names.end(), kOpenedFilesListName);
    if (found == catalog.names.end())
        return createCueList(listFolder, catalog, kOpenedFilesListName, list);
    // Catalog rows are 1-based: a match at index 0 is row 1, the row saveCueList writes over.
    const int row = static_cast<int>(found - catalog.names.begin()) + 1;
    list.name = kOpenedFilesListName;
    return {true, row, saveCueList(listFolder, list, catalog, row)};
}

} // namespace corvala::cue
