#include "cue/CueEdits.h"

#include "text/ListFile.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <system_error>

namespace corvala::cue {

namespace fs = std::filesystem;
using text::trimmed;

namespace {

int count(const CueList& list) {
    return static_cast<int>(list.entries.size());
}

bool isEntryRow(const CueList& list, int row) {
    return row >= 1 && row <= count(list);
}

bool copyable(const library::LibraryEntry& entry) {
    std::error_code ignored;
    return fs::exists(entry.path, ignored) && trimmed(entry.duration) != library::kFailedDuration;
}

// `position` 1-based; past the end appends.
void insertAt(CueList& list, int position, CueEntry entry) {
    position = std::clamp(position, 1, count(list) + 1);
    list.entries.insert(list.entries.begin() + (position - 1), std::move(entry));
}

void dropPathless(CueList& list) {
    std::erase_if(list.entries, [](const CueEntry& entry) { return trimmed(entry.path).empty(); });
}

// What a save does to the list in memory. A copy makes the list what a save after each entry
// would make it, but writes the file once at the end: a save per entry made a selection of a
// thousand songs wait on a thousand disk syncs.
void dropUnplayable(CueList& list) {
    std::erase_if(list.entries, [](const CueEntry& entry) {
        return trimmed(entry.path).empty() || trimmed(entry.duration) == library::kFailedDuration;
    });
}

// The first two entries of a list that was empty go straight to the two decks.
void noteDeckLoad(const CueList& list, CopyOutcome& outcome) {
    if (count(list) == 1 || count(list) == 2) {
        outcome.selectedRow = count(list);
        outcome.loads.push_back({count(list), count(list), list.entries[outcome.selectedRow - 1]});
    }
}

// Insertions at rising positions in one pass: the entries up to the last insertion are in
// `entries`, the others wait in `rest_`, and each moves once. Inserting one entry at a time
// into the vector moved the whole tail for every entry, so a drop of 100 000 songs took minutes.
class RisingInserts {
  public:
    explicit RisingInserts(std::vector<CueEntry>& entries)
        : entries_(entries), rest_(std::move(entries)) {
        entries_.clear();
        entries_.reserve(rest_.size());
    }
    ~RisingInserts() {
        for (; next_ < rest_.size(); ++next_)
            entries_.push_back(std::move(rest_[next_]));
    }
    RisingInserts(const RisingInserts&) = delete;
    RisingInserts& operator=(const RisingInserts&) = delete;

    int count() const { return static_cast<int>(entries_.size() + rest_.size() - next_); }

    // `position` 1-based; past the end appends. A position behind the last insertion (which a
    // rising run never asks for) costs a vector insert.
    void insert(int position, CueEntry entry) {
        const auto before = static_cast<std::size_t>(std::clamp(position, 1, count() + 1) - 1);
        if (before < entries_.size()) {
            entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(before),
                            std::move(entry));
            return;
        }
        while (entries_.size() < before)
            entries_.push_back(std::move(rest_[next_++]));
        entries_.push_back(std::move(entry));
    }

  private:
    std::vector<CueEntry>& entries_;
    std::vector<CueEntry> rest_;
    std::size_t next_ = 0;
};

// One entry the slow way: while the list is short (the decks may be due an entry) and until
// the first copy has dropped what a save drops.
void copyOne(CueList& list, int after, CueEntry entry, CopyOutcome& outcome) {
    if (count(list) < 2) {
        list.entries.push_back(std::move(entry));
        outcome.selectedRow = 1;
    } else {
        insertAt(list, after + 1, std::move(entry));
    }
    dropPathless(list);
    dropUnplayable(list);
    noteDeckLoad(list, outcome);
}

FileResult saveAndCount(CueStore store, CueList& list) {
    FileResult result = saveCueList(store.listFolder, list, store.catalog, store.listRow);
    list.titleHeader = cueCountHeader(list.entries.size());
    return result;
}

} // namespace

CopyOutcome copyToCue(CueStore store, CueList& list, const CopyRequest& request) {
    CopyOutcome outcome;
    outcome.selectedRow = request.selectedRow;
    int insertionRow = request.insertionRow;
    auto source = request.entries.begin();
    // Until the list holds two entries and has been cleaned once, each copy may change what
    // the decks get or which rows the earlier entries stand on.
    for (; source != request.entries.end() && (outcome.copied == 0 || count(list) < 2); ++source) {
        const int after = insertionRow++;
        if (!copyable(*source)) {
            ++outcome.skipped;
            outcome.skippedPaths.push_back(source->path);
            continue;
        }
        copyOne(list, after, cueEntryFrom(*source, request.fromList), outcome);
        ++outcome.copied;
    }
    {
        RisingInserts inserts(list.entries);
        for (; source != request.entries.end(); ++source) {
            const int after = insertionRow++;
            if (!copyable(*source)) {
                ++outcome.skipped;
                outcome.skippedPaths.push_back(source->path);
                continue;
            }
            ++outcome.copied;
            // A path of blanks names a file but is no entry: a save drops it at once.
            if (!trimmed(source->path).empty())
                inserts.insert(after + 1, cueEntryFrom(*source, request.fromList));
        }
    }
    if (outcome.copied > 0) outcome.save = saveAndCount(store, list);
    return outcome;
}

CopyOutcome copyAllToCue(CueStore store, CueList& list, const library::LibraryList& library,
                         int selectedRow) {
    CopyOutcome outcome;
    outcome.selectedRow = selectedRow;
    if (library.entries.empty()) return outcome;
    const int first = std::clamp(selectedRow + 1, 1, count(list) + 1);
    int position = first;
    auto source = library.entries.begin();
    // The first two entries of a short list may go to the decks; the rest goes in as one block.
    for (; source != library.entries.end() && count(list) < 2; ++source) {
        insertAt(list, position++, cueEntryFrom(*source, library.name));
        ++outcome.copied;
        noteDeckLoad(list, outcome);
    }
    std::vector<CueEntry> block;
    block.reserve(static_cast<std::size_t>(library.entries.end() - source));
    for (; source != library.entries.end(); ++source)
        block.push_back(cueEntryFrom(*source, library.name));
    outcome.copied += static_cast<int>(block.size());
    list.entries.insert(list.entries.begin() + (std::min(position, count(list) + 1) - 1),
                        std::make_move_iterator(block.begin()),
                        std::make_move_iterator(block.end()));
    outcome.selectedRow = first;
    dropPathless(list);
    outcome.save = saveAndCount(store, list);
    return outcome;
}

std::string notCopiedMessage(const std::vector<std::string>& paths) {
    if (paths.empty()) return {};
    constexpr std::size_t kNamed = 12;
    std::string message =
        paths.size() == 1
            ? std::string("This file does not exist or is corrupt or drive is not mounted...")
            : std::to_string(paths.size()) +
                  " files do not exist or are corrupt or their drive is not mounted...";
    for (std::size_t i = 0; i < std::min(paths.size(), kNamed); ++i)
        message += "\n" + paths[i];
    if (paths.size() > kNamed)
        message += "\n... and " + std::to_string(paths.size() - kNamed) + " more";
    return message;
}

bool removeCueEntry(CueList& list, int row) {
    if (!isEntryRow(list, row)) return false;
    list.entries.erase(list.entries.begin() + (row - 1));
    return true;
}

void clearCueList(CueList& list) {
    list.entries.clear();
    list.titleHeader = cueCountHeader(0);
}

int moveCueEntry(CueList& list, int fromRow, int toRow) {
    if (!isEntryRow(list, fromRow) || !isEntryRow(list, toRow)) return 0;
    CueEntry moved = std::move(list.entries[fromRow - 1]);
    list.entries.erase(list.entries.begin() + (fromRow - 1));
    list.entries.insert(list.entries.begin() + (toRow - 1), std::move(moved));
    return toRow;
}

std::string newCueListName(const CueCatalog& catalog) {
    return "Cue " + std::to_string(catalog.names.size() + 1);
}

CreateCueOutcome createCueList(const fs::path& listFolder, CueCatalog& catalog,
                               const std::string& name, CueList& list) {
    const std::string cleaned = library::listNameFrom(name);
    // A second row with the same name would share, and on "del" lose, the other's file.
    if (cleaned.empty() ||
        std::find(catalog.names.begin(), catalog.names.end(), cleaned) != catalog.names.end())
        return {};
    catalog.names.push_back(cleaned);
    CreateCueOutcome outcome{true, static_cast<int>(catalog.names.size()), {}};
    list.name = cleaned;
    outcome.save = saveCueList(listFolder, list, catalog, outcome.listRow);
    return outcome;
}

DeleteCueOutcome deleteCueList(const fs::path& listFolder, CueCatalog& catalog, int row,
                               CueList& list) {
    const std::string* name = cueListName(catalog, row);
    if (!name) return {{}, row, CueOpen::NoList};
    std::error_code error;
    fs::remove(cueFilePath(listFolder, *name), error);
    if (error) return {{false, error.message()}, row, CueOpen::NoList};
    if (!fs::exists(listFolder / kCueCatalogFileName, error)) return {{}, row, CueOpen::NoList};
    catalog.names.erase(catalog.names.begin() + (row - 1));
    DeleteCueOutcome outcome{writeCueCatalog(listFolder, catalog), 0, CueOpen::NoList};
    if (!catalog.names.empty()) outcome.listRow = std::max(1, row - 1);
    outcome.opened = openCueList(listFolder, catalog, outcome.listRow, list);
    return outcome;
}

int startupCueListRow(int savedRow, const CueCatalog& catalog) {
    if (cueListName(catalog, savedRow)) return savedRow;
    return catalog.names.empty() ? 0 : 1;
}

StartupLoads startupLoads(int savedCueRow, int count) {
    if (count <= 0) return {};
    // A saved row the list no longer reaches counts as none saved.
    if (savedCueRow >= 1 && savedCueRow <= count)
        return {savedCueRow, savedCueRow < count ? savedCueRow + 1 : savedCueRow, savedCueRow};
    return {1, count >= 2 ? 2 : 0, 1};
}

} // namespace corvala::cue
