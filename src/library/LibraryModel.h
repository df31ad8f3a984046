#pragma once
// The library in memory and on disk: the catalog of lists ("titlename.ndj") and the one list
// that is open (<name>.ldj for a library list, <name>.fdj for a search result). Values are kept
// as the text the files hold; every write goes through writeFileAtomically.
//
// Rows are counted as the catalog view counts them: row 0 is the header, row 1 the first list.
// `listFolder` is DataRoot + "/list".

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::library {

enum class ListKind { Library, SearchResult };

inline constexpr const char* kCatalogFileName = "titlename.ndj";
inline constexpr const char* kFailedDuration = "00:00.000";
inline constexpr const char* kNoBpm = "000.0";

const char* extensionOf(ListKind kind);
ListKind kindOfExtension(std::string_view extension);

struct LibraryEntry {
    std::string path;
    std::string title;
    std::string artist;
    std::string album;
    std::string year;
    std::string genre;
    std::string comment;
    std::string duration;
    std::string bpm;
    bool operator==(const LibraryEntry&) const = default;
};

struct LibraryList {
    std::string name;
    ListKind kind = ListKind::Library;
    std::string titleHeader;
    std::vector<LibraryEntry> entries;
    bool operator==(const LibraryList&) const = default;
};

struct ListCatalogEntry {
    std::string name;
    std::string extension;
    std::string titleCount;
    std::string seconds;
    std::string timeText;
    bool operator==(const ListCatalogEntry&) const = default;
};

struct ListCatalog {
    ListCatalogEntry header{"Library list", "", "", "", ""};
    std::vector<ListCatalogEntry> entries;
    bool operator==(const ListCatalog&) const = default;
};

// What a file operation did; `error` holds the system's message when `ok` is false.
struct FileResult {
    bool ok = true;
    std::string error;
};

struct SaveResult : FileResult {
    bool listWritten = false;
    bool removedFromCatalog = false; // the list was empty: its catalog entry went instead
};

enum class OpenOutcome { Opened, NothingToOpen, ReadFailed };

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::NothingToOpen;
    std::string error;
};

// A name a list can be stored under: trimmed, with ";" (the field separator), "/" and control
// characters replaced by "_", so the catalog line and the file name both survive it.
std::string listNameFrom(std::string_view text);

const ListCatalogEntry* catalogRow(const ListCatalog& catalog, int row);
ListCatalogEntry* catalogRow(ListCatalog& catalog, int row);
// The file of a list in the list folder: the name as listNameFrom makes it, the kind's extension.
std::string listFileName(std::string_view name, ListKind kind);
std::filesystem::path listFilePath(const std::filesystem::path& listFolder,
                                   const ListCatalogEntry& entry);

// Whether a save keeps the entry: it has a path, its title is not "000.0" and it was measured
// (its duration is not "00:00.000").
bool keptOnSave(const LibraryEntry& entry);

// An entry's fields in a list line's order: path, title, duration, artist, year, genre, comment,
// BPM, album. A cue list's line holds the same fields with its source list after the path.
inline constexpr int kEntryFields = 9;
LibraryEntry entryFromFields(std::span<const std::string> fields); // kEntryFields values
std::vector<std::string> entryFields(const LibraryEntry& entry);   // every value trimmed

LibraryEntry entryFromLine(std::string_view line);
std::string lineOf(const LibraryEntry& entry); // every value trimmed
ListCatalogEntry catalogEntryFromLine(std::string_view line);

// A list file's text, without the disk: the lines as a list (entries that opening drops are
// dropped; the name and kind are the caller's), and the text a save writes for a list.
void listFromLines(const std::vector<std::string>& lines, LibraryList& list);
std::string listFileText(const LibraryList& list);
// The catalog's text likewise: names read as new names, rows without a name dropped.
void catalogFromLines(const std::vector<std::string>& lines, ListCatalog& catalog);
std::string catalogFileText(const ListCatalog& catalog);

// Opens the list of catalog row `row`. When there is no such row or no such file, `list` is
// left exactly as it was.
OpenResult openList(const std::filesystem::path& listFolder, const ListCatalog& catalog, int row,
                    LibraryList& list);

// Saves `list` under its own name and kind, then the catalog with fresh totals. An empty list
// writes nothing and leaves the catalog without row `row` (the catalog file is not rewritten).
SaveResult saveList(const std::filesystem::path& listFolder, LibraryList& list,
                    ListCatalog& catalog, int row);

// Drops unnamed entries, recomputes the header totals and writes "titlename.ndj".
FileResult writeCatalog(const std::filesystem::path& listFolder, ListCatalog& catalog);

// Reads "titlename.ndj" when it exists; the catalog is untouched when it does not.
FileResult readCatalog(const std::filesystem::path& listFolder, ListCatalog& catalog);

// The catalog row to open at start-up (0: none).
int startupListRow(int savedRow, bool libraryViewVisible, const ListCatalog& catalog);

} // namespace corvala::library
