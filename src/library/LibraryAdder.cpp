#include "library/LibraryAdder.h"

#include "library/CatalogTotals.h"
#include "library/TrackFacts.h"
#include "text/ListFile.h"

#include <algorithm>

namespace corvala::library {

namespace {

// "[..]" and names of one or two characters are never taken as sub-folders.
constexpr std::size_t kShortestSubfolderItem = 5;

bool hasLibraryList(const ListCatalog& catalog, const std::string& name) {
    return std::any_of(catalog.entries.begin(), catalog.entries.end(), [&](const auto& entry) {
        return entry.name == name && kindOfExtension(entry.extension) == ListKind::Library;
    });
}

void collectSubfolder(AdderState& state, const FolderItem& item) {
    if (state.includeSubfolders && characterCount(item.text) >= kShortestSubfolderItem)
        state.subfolders.push_back(folderNameOf(item));
}

bool wanted(const AdderState& state, const FolderItem& item) {
    return !item.isFolder && (!state.selectedOnly || item.selected) && hasAudioEnding(item.text);
}

// Files that failed to open are dropped by the save, so they are not counted as titles.
std::size_t keptEntries(const LibraryList& list) {
    return static_cast<std::size_t>(
        std::count_if(list.entries.begin(), list.entries.end(), keptOnSave));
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
}

RunStart startFolderRun(AdderState& state, ListCatalog& catalog, int& selectedListRow) {
    state.addFileIndex = 0;
    if (!state.addToCurrentList) {
        const std::string name = listNameFrom(state.listName);
        if (hasLibraryList(catalog, name)) return RunStart::ListExists;
        if (state.items.empty()) return RunStart::NoItems;
        catalog.entries.push_back({name, extensionOf(ListKind::Library), "", "", ""});
        selectedListRow = static_cast<int>(catalog.entries.size());
        *state.list = LibraryList{name, ListKind::Library, {}, {}};
    } else if (state.items.empty()) {
        return RunStart::NoItems;
    }
    state.addSecondsTotal = 0;
    state.addRunning = true;
    return RunStart::Started;
}

AddTick addNextFile(AdderState& state, audio::AudioEngine& engine) {
    if (state.addFileIndex >= state.items.size()) return {true, {}};
    const FolderItem item = state.items[state.addFileIndex++];
    if (!state.inSubfolders && item.isFolder) {
        collectSubfolder(state, item);
        return {};
    }
    if (!wanted(state, item)) return {};
    const std::string path = (std::filesystem::path(state.folder) / item.text).string();
    if (text::holdsSeparator(path)) {
        state.unlistable.push_back(path);
        return {};
    }
    MeasuredFile measured =
        measureFile(engine, state.folder, item.text, state.skipBpm, state.detectBpm);
    state.addSecondsTotal += measured.seconds;
    LibraryList& list = *state.list;
    list.entries.push_back(std::move(measured.entry));
    list.titleHeader = std::to_string(list.entries.size()) + " titles in " + state.listName;
    return {false, item.text};
}

SaveResult finishFolderRun(AdderState& state, const std::filesystem::path& listFolder,
                           ListCatalog& catalog, int selectedListRow) {
    if (ListCatalogEntry* entry = catalogRow(catalog, selectedListRow)) {
        std::int64_t total = roundHalfEven(state.addSecondsTotal);
        // Files added to an existing list add to its time instead of replacing it.
        if (state.addToCurrentList) total += wholeNumber(entry->seconds);
        entry->seconds = std::to_string(total);
        entry->timeText = listTimeText(total);
        entry->titleCount = std::to_string(keptEntries(*state.list));
    }
    state.addSecondsTotal = 0;
    SaveResult result = saveList(listFolder, *state.list, catalog, selectedListRow);
    state.addRunning = false;
    return result;
}

bool startNextSubfolder(AdderState& state) {
    if (!state.includeSubfolders || state.subfolders.empty()) return false;
    state.inSubfolders = true;
    if (++state.subfolderIndex > state.subfolders.size()) return false;
    const std::string& name = state.subfolders[state.subfolderIndex - 1];
    state.folder = (std::filesystem::path(state.addBaseFolder) / name).string();
    if (!state.addToCurrentList) state.listName = state.addBaseName + "_" + name;
    state.items = listFolderItems(state.folder);
    return true;
}

std::string unlistableMessage(const std::vector<std::string>& paths) {
    constexpr std::size_t kNamed = 10;
    std::string message = "Not added: a list cannot keep a path that holds \";\" or a line break.";
    for (std::size_t i = 0; i < std::min(paths.size(), kNamed); ++i) {
        std::string shown = paths[i];
        std::replace_if(
            shown.begin(), shown.end(), [](char c) { return c >= 0 && c < 32; }, '?');
        message += "\n" + shown;
    }
    if (paths.size() > kNamed)
        message += "\n... and " + std::to_string(paths.size() - kNamed) + " more";
    return message;
}

} // namespace corvala::library
