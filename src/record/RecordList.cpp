/*
 * Adds a finished recording to the library's Record list. openRecordList finds or creates the
 * list's catalog row and loads the list into the library state, entryFor measures the file and
 * fills the row, and addToRecordList appends that row and saves the list and catalog. As a side
 * effect, the library state's open list becomes the Record list.
 */
#include "record/RecordList.h"

#include "library/TrackFacts.h"
#include "record/RecordName.h"

#include <filesystem>

namespace corvala::record {

namespace {

// The catalog row of the last "Record" library list; 0 when there is none.
int recordListRow(const library::ListCatalog& catalog) {
    // The loop keeps the last matching row, so a later duplicate wins. Rows are 1-based: a match
    // at index 2 returns 3.
    int found = 0;
    for (std::size_t i = 0; i < catalog.entries.size(); ++i) {
        const auto& entry = catalog.entries[i];
        if (entry.name == kRecordListName && entry.extension == ".ldj")
            found = static_cast<int>(i) + 1;
    }
    return found;
}

void openRecordList(const std::string& listFolder, library::LibraryState& library) {
    library.selectedListRow = recordListRow(library.catalog);
    if (library.selectedListRow == 0) {
        // With no Record list yet, a catalog row is appended and an empty list is started in
        // memory; its file is first written by the save in addToRecordList.
        library.catalog.entries.push_back({kRecordListName, ".ldj", "", "", ""});
        library.selectedListRow = static_cast<int>(library.catalog.entries.size());
        library.list = {};
        library.list.name = kRecordListName;
        return;
    }
    library::openList(listFolder, library.catalog, library.selectedListRow, library.list);
}

library::LibraryEntry entryFor(audio::AudioEngine& engine, const RecordListEntry& recording) {
    const std::filesystem::path path(recording.path);
    library::LibraryEntry entry =
        library::measureFile(engine, path.parent_path().string(), path.filename().string(), true)
            .entry;
    // A file that cannot be measured keeps its place in the list with no duration.
    if (entry.duration == library::kFailedDuration) entry.duration.clear();
    entry.path = recording.path;
    // Title, artist, comment and year replace what measuring read from the file, and album, genre
    // and bpm are emptied.
    entry.title = recordTitle(recording.path);
    entry.artist = kRecordArtist;
    entry.comment = "Last mix : " + recording.infoBar;
    entry.year = recording.year;
    entry.album = entry.genre = entry.bpm = "";
    return entry;
}

} // namespace

bool addToRecordList(audio::AudioEngine& engine, const std::string& listFolder,
                     library::LibraryState& library, const RecordListEntry& recording,
                     std::string& error) {
    openRecordList(listFolder, library);
    library::LibraryList& list = library.list;
    // Name and kind are set again because openList loads whatever the catalog row points to.
    list.name = kRecordListName;
    list.kind = library::ListKind::Library;
    list.entries.push_back(entryFor(engine, recording));
    const library::SaveResult saved =
        library::saveList(listFolder, list, library.catalog, library.selectedListRow);
    // The header is recomputed from the appended count after the save: 5 entries give "5 Records".
    list.titleHeader = std::to_string(list.entries.size()) + " Records";
    error = saved.error;
    return saved.ok;
}

} // namespace corvala::record
