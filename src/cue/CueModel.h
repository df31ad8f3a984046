#pragma once
// The cue list (the decks' play queue) in memory and on disk: one file per cue list
// (<name>.cdj) and the catalog of their names ("cuename.ndj", one name per line).
//
// Rows are counted as the views count them: row 0 is the header, row 1 the first entry or
// the first cue list. `listFolder` is DataRoot + "/list".

#include "library/LibraryModel.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::cue {

inline constexpr const char* kCueCatalogFileName = "cuename.ndj";
inline constexpr const char* kCueCatalogHeader = "Cue list";
inline constexpr const char* kUnreadCueHeader = "No Cue title of songs";

// A library entry on its way to a deck, with the list it was copied from.
struct CueEntry : library::LibraryEntry {
    std::string fromList;
    bool operator==(const CueEntry&) const = default;
};

struct CueList {
    std::string name;
    std::string titleHeader;
    std::vector<CueEntry> entries;
    bool operator==(const CueList&) const = default;
};

struct CueCatalog {
    std::string header = kCueCatalogHeader;
    std::vector<std::string> names;
    bool operator==(const CueCatalog&) const = default;
};

using library::FileResult;

CueEntry cueEntryFrom(const library::LibraryEntry& entry, const std::string& fromList);
CueEntry cueEntryFromLine(std::string_view line);
std::string cueLine(const CueEntry& entry); // every value trimmed

// count + " Cue Songs."
std::string cueCountHeader(std::size_t count);

// A cue-list name as the catalog may hold it: trimmed, with "/" and control characters replaced
// by "_", so that its file stays inside the list folder. (The catalog has one name per line, so
// a ";" is kept: older lists may carry one.)
std::string cueNameFrom(std::string_view text);
const std::string* cueListName(const CueCatalog& catalog, int row);
std::filesystem::path cueFilePath(const std::filesystem::path& listFolder, const std::string& name);

enum class CueOpen {
    Opened,
    NoList,  // no cue list at that row: nothing changed
    Missing, // no file: the list is empty, "No Cue title of songs"
    Corrupt, // unreadable: the same, and "Cue list is corrupt..." is due
};

// A cue file's text, without the disk: the lines as a cue list (entries without a path dropped;
// the name is the caller's) and the text a save writes; the same for the catalog of names.
void cueListFromLines(const std::vector<std::string>& lines, CueList& list);
std::string cueListFileText(const CueList& list);
void cueCatalogFromLines(const std::vector<std::string>& lines, CueCatalog& catalog);
std::string cueCatalogFileText(const CueCatalog& catalog);

CueOpen openCueList(const std::filesystem::path& listFolder, const CueCatalog& catalog, int row,
                    CueList& list);

// Saves `list` as the cue list of catalog row `row`, then the catalog. The header counts the
// entries before the unplayable ones (no path, "00:00.000") are dropped. With no cue list at
// that row there is nowhere to save: nothing is written.
FileResult saveCueList(const std::filesystem::path& listFolder, CueList& list, CueCatalog& catalog,
                       int row);

// Writes what a save of `list` as the cue list of catalog row `row` writes, leaving the list in
// memory as it is, and the catalog too when "cuename.ndj" is not on disk yet. Nothing is
// written when there is no cue list at that row.
FileResult storeCueList(const std::filesystem::path& listFolder, const CueList& list,
                        CueCatalog& catalog, int row);

// The cue list a data folder starts with when it has none: "Cue 1", empty, in memory until its
// first save. False (nothing changed) when the catalog names a cue list, or when "cuename.ndj"
// exists but could not be read: a first save would then write over the names it holds.
bool startWithCueList(const std::filesystem::path& listFolder, CueCatalog& catalog, CueList& list);

// Reads "cuename.ndj"; false (catalog untouched) when it does not exist or cannot be read.
bool readCueCatalog(const std::filesystem::path& listFolder, CueCatalog& catalog);

// Drops blank names and writes "cuename.ndj" with the header "Cue list".
FileResult writeCueCatalog(const std::filesystem::path& listFolder, CueCatalog& catalog);

} // namespace corvala::cue
