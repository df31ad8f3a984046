/*
 * Drives one add run through the AdderState that every step reads and changes. beginRun clears the
 * skip lists and counters that skippedMessage later sums, and keeps the top folder and name, from
 * which each sub-folder's path and list name are built. startFolderRun readies the target list and
 * fills `listed` from it. Each addNextFile then consumes one item, either sorting it into a skip
 * list or measuring it and appending its entry. Folder items met in the top folder are gathered
 * into `subfolders`, which startNextSubfolder walks one at a time.
 */
#include "library/LibraryAdder.h"

#include "library/CatalogTotals.h"
#include "library/TrackFacts.h"
#include "text/ListFile.h"

#include <algorithm>

namespace corvala::library {

namespace {

// "[..]" and names of one or two characters are never taken as sub-folders.
constexpr std::size_t kShortestSubfolderItem = 5;

// Only a Library row of exactly that name blocks a new list; a search result of the same name does
// not.
bool hasLibraryList(const ListCatalog& catalog, const std::string& name) {
    return std::any_of(catalog.entries.begin(), catalog.entries.end(), [&](const auto& entry) {
        return entry.name == name && kindOfExtension(entry.extension) == ListKind::Library;
    });
}

// The count includes the brackets: "[..]" and "[ab]" have 4 characters, so "[abc]", with 5, is the
// shortest sub-folder taken.
void collectSubfolder(AdderState& state, const FolderItem& item) {
    if (state.includeSubfolders && characterCount(item.text) >= kShortestSubfolderItem)
        state.subfolders.push_back(folderNameOf(item));
}

bool chosen(const AdderState& state, const FolderItem& item) {
    return !item.isFolder && (!state.selectedOnly || item.selected);
}

// Rebuilt at the start of each folder, so files the list already holds count as already listed. In
// new-list mode the list was just emptied, so the set starts empty.
void indexList(AdderState& state) {
    state.listed.clear();
    for (const LibraryEntry& entry : state.list->entries)
        state.listed.insert(sameFileKey(entry.path));
}

// Up to ten names of a kind, then how many more.
std::string named(const std::vector<std::string>& names) {
    constexpr std::size_t kNamed = 10;
    std::string text;
    for (std::size_t i = 0; i < std::min(names.size(), kNamed); ++i) {
        std::string shown = names[i];
        // Bytes 0 to 31 become '?' so a name cannot break the message's lines. Bytes of non-ASCII
        // UTF-8 pass unchanged whether char is signed or not.
        std::replace_if(
            shown.begin(), shown.end(), [](char c) { return c >= 0 && c < 32; }, '?');
        text += "\n    " + shown;
    }
    if (names.size() > kNamed)
        text += "\n    ... and " + std::to_string(names.size() - kNamed) + " more";
    return text;
}

std::string files(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

} // namespace

void beginRun(AdderState& state, bool selectedOnly) {
    state.addBaseFolder = state.folder;
    state.addBaseName = state.listName;
    state.inSubfolders = false;
    state.selectedOnly = selectedOnly;
    state.subfolders.clear();
    state.subfolderIndex = 0;
    state.unlistable.clear();
    state.notPlayable.clear();
    state.unreadable.clear();
    state.drmProtected.clear();
    state.undecodable.clear();
    state.alreadyListed = 0;
    state.added = 0;
}

RunStart startFolderRun(AdderState& state, ListCatalog& catalog, int& selectedListRow) {
    state.addFileIndex = 0;
    if (!state.addToCurrentList) {
        const std::string name = listNameFrom(state.listName);
        if (hasLibraryList(catalog, name)) return RunStart::ListExists;
        if (state.items.empty()) return RunStart::NoItems;
        catalog.entries.push_back({name, extensionOf(ListKind::Library), "", "", ""});
        // After the push, the catalog's size is the new row's 1-based number.
        selectedListRow = static_cast<int>(catalog.entries.size());
        *state.list = LibraryList{name, ListKind::Library, {}, {}};
    } else if (state.items.empty()) {
        return RunStart::NoItems;
    }
    indexList(state);
    state.addSecondsTotal = 0;
    state.addRunning = true;
    return RunStart::Started;
}

AddTick addNextFile(AdderState& state, audio::AudioEngine& engine) {
    if (state.addFileIndex >= state.items.size()) return {true, {}};
    // The index moves on before any check, so each tick consumes one item and `finished` comes on
    // the tick after the last one.
    const FolderItem item = state.items[state.addFileIndex++];
    // Folders are collected only in the top folder. In a sub-folder they reach chosen(), which
    // never takes a folder, so at most one level below the top is added.
    if (!state.inSubfolders && item.isFolder) {
        collectSubfolder(state, item);
        return {};
    }
    if (!chosen(state, item)) return {};
    if (!hasAudioEnding(item.text)) {
        state.notPlayable.push_back(item.text);
        return {};
    }
    const std::string path = (std::filesystem::path(state.folder) / item.text).string();
    if (text::holdsSeparator(path)) {
        state.unlistable.push_back(path);
        return {};
    }
    // Adding a folder again must not list its songs twice.
    if (!state.listed.insert(sameFileKey(path)).second) {
        ++state.alreadyListed;
        return {};
    }
    // The key went into `listed` before measuring, so a file that fails here still counts: met
    // again in the same run, it is reported as already listed.
    MeasuredFile measured =
        measureFile(engine, state.folder, item.text, state.skipBpm, state.detectBpm);
    if (measured.error == audio::EngineError::Protected) {
        state.drmProtected.push_back(path);
    } else if (measured.error == audio::EngineError::Codec) {
        state.undecodable.push_back(path);
    } else if (measured.entry.duration == kFailedDuration) {
        state.unreadable.push_back(path);
    } else {
        ++state.added;
        if (state.fileAdded) state.fileAdded(path);
    }
    // The entry is appended whatever the outcome; on save, keptOnSave drops the entries whose
    // duration is kFailedDuration.
    state.addSecondsTotal += measured.seconds;
    LibraryList& list = *state.list;
    list.entries.push_back(std::move(measured.entry));
    list.titleHeader = std::to_string(list.entries.size()) + " titles in " + state.listName;
    return {false, item.text};
}

SaveResult finishFolderRun(AdderState& state, const std::filesystem::path& listFolder,
                           ListCatalog& catalog, int selectedListRow) {
    // The save counts the list's titles and time, the earlier entries of an existing list too.
    state.addSecondsTotal = 0;
    SaveResult result = saveList(listFolder, *state.list, catalog, selectedListRow);
    state.addRunning = false;
    return result;
}

bool startNextSubfolder(AdderState& state) {
    if (!state.includeSubfolders || state.subfolders.empty()) return false;
    state.inSubfolders = true;
    // subfolderIndex is 1-based after the increment: with two sub-folders, the calls open
    // subfolders[0], then subfolders[1], and then return false.
    if (++state.subfolderIndex > state.subfolders.size()) return false;
    const std::string& name = state.subfolders[state.subfolderIndex - 1];
    // Built from the base folder, not the current one, so paths never nest. In new-list mode,
    // sub-folder "Live" of list "Rock" gets the list "Rock_Live".
    state.folder = (std::filesystem::path(state.addBaseFolder) / name).string();
    if (!state.addToCurrentList) state.listName = state.addBaseName + "_" + name;
    state.items = listFolderItems(state.folder);
    return true;
}

std::string unlistableMessage(const std::vector<std::string>& paths) {
    return "Not added: a list cannot keep a path that holds \";\" or a line break." +
           named(paths);
}

std::string skippedMessage(const AdderState& state) {
    const std::size_t skipped = state.alreadyListed + state.notPlayable.size() +
                                state.unreadable.size() + state.drmProtected.size() +
                                state.undecodable.size() + state.unlistable.size();
    if (skipped == 0) return {};
    // With 3 added, 2 already listed and 1 not playable, this reads "3 files added, 3 files
    // skipped:", then "2 files already in the list", then "1 file in no format the decks play:"
    // followed by its name. Already-listed files are never named.
    std::string message = files(state.added) + " added, " + files(skipped) + " skipped:";
    const auto reason = [&message](std::size_t count, const char* why) {
        message += '\n';
        message += files(count);
        message += why;
    };
    if (state.alreadyListed > 0) reason(state.alreadyListed, " already in the list");
    if (!state.notPlayable.empty()) {
        reason(state.notPlayable.size(), " in no format the decks play:");
        message += named(state.notPlayable);
    }
    if (!state.unreadable.empty()) {
        reason(state.unreadable.size(), " could not be opened (damaged, empty or not sound):");
        message += named(state.unreadable);
    }
    if (!state.drmProtected.empty()) {
        reason(state.drmProtected.size(), " protected by DRM (encrypted by the seller):");
        message += named(state.drmProtected);
    }
    if (!state.undecodable.empty()) {
        reason(state.undecodable.size(), " in a codec that cannot be decoded here:");
        message += named(state.undecodable);
    }
    if (!state.unlistable.empty()) {
        reason(state.unlistable.size(),
               " with \";\" or a line break in the path, which a list cannot keep:");
        message += named(state.unlistable);
    }
    return message;
}

std::string sameFileKey(const std::string& path) {
    // lexically_normal only rewrites the text ("a/./b" becomes "a/b") and never reads the disk, so
    // links or differing case still give different keys.
    return std::filesystem::path(path).lexically_normal().string();
}

} // namespace corvala::library
