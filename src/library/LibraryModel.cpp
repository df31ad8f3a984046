/*
 * Converts library lists and their catalog between memory and field lines in the list folder. A
 * list file is a header line carrying the title header in its second column, then one nine-field
 * line per entry. The catalog file is a header line, then one five-field line per list. openList
 * finds the row's file through catalogRow and listFilePath, and listFromLines parses it. saveList
 * drops the entries it cannot keep, writes the list file atomically and updates its row, and
 * writeCatalog rewrites the catalog with fresh totals.
 */
#include "library/LibraryModel.h"

#include "library/CatalogTotals.h"
#include "text/LegacyText.h"
#include "text/ListFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace corvala::library {

namespace fs = std::filesystem;

namespace {

// The fields are name, extension, title count, seconds and time text, in catalogLine's order.
constexpr int kCatalogFields = 5;

// readLines reports only success or failure, so the message is the generic I/O error text.
std::string readError() {
    return std::strerror(EIO);
}

FileResult failure(std::string error) {
    return {false, std::move(error)};
}

bool isBlank(std::string_view text) {
    return text::trimmed(text).empty();
}

// Applied on open, and again on save through keptOnSave.
bool droppedOnOpen(const LibraryEntry& entry) {
    return isBlank(entry.path) || text::trimmed(entry.title) == kNoBpm;
}

std::string headerLine(const std::string& titleHeader) {
    return text::joinLine({"Path of titles", text::trimmed(titleHeader), "Duration", "Artist",
                           "Year", "Genre", "Comment", "BPM", "Album"});
}

std::string catalogLine(const ListCatalogEntry& entry) {
    using text::cleanField;
    return text::joinLine({cleanField(entry.name), cleanField(entry.extension),
                           cleanField(entry.titleCount), text::fieldSafe(entry.seconds),
                           cleanField(entry.timeText)});
}

void removeCatalogRow(ListCatalog& catalog, int row) {
    if (catalogRow(catalog, row)) catalog.entries.erase(catalog.entries.begin() + (row - 1));
}

bool fileExists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

} // namespace

const char* extensionOf(ListKind kind) {
    return kind == ListKind::SearchResult ? ".fdj" : ".ldj";
}

// Anything other than ".fdj" (after trimming) is a Library list, including an empty or unknown
// extension.
ListKind kindOfExtension(std::string_view extension) {
    return text::trimmed(extension) == ".fdj" ? ListKind::SearchResult : ListKind::Library;
}

std::string listNameFrom(std::string_view text) {
    return text::fileNameFrom(text, ";"); // the catalog's line holds it as a field
}

// Row 0, negative rows and any row past the end give null; row 1 is entries[0].
const ListCatalogEntry* catalogRow(const ListCatalog& catalog, int row) {
    if (row < 1 || static_cast<std::size_t>(row) > catalog.entries.size()) return nullptr;
    return &catalog.entries[static_cast<std::size_t>(row - 1)];
}

ListCatalogEntry* catalogRow(ListCatalog& catalog, int row) {
    return const_cast<ListCatalogEntry*>(catalogRow(std::as_const(catalog), row));
}

std::string listFileName(std::string_view name, ListKind kind) {
    return listNameFrom(name) + extensionOf(kind);
}

fs::path listFilePath(const fs::path& listFolder, const ListCatalogEntry& entry) {
    return listFolder / listFileName(entry.name, kindOfExtension(entry.extension));
}

// A file that could not be measured never reaches a list file.
bool keptOnSave(const LibraryEntry& entry) {
    return !droppedOnOpen(entry) && text::trimmed(entry.duration) != kFailedDuration;
}

// Lists written before tags were decoded hold their ID3v1 text in the legacy code page; read
// as UTF-8 it showed as "Caf\uFFFD" and no search could find it. The path stays the bytes the
// file system gave.
LibraryEntry entryFromFields(std::span<const std::string> f) {
    using text::legacyToUtf8;
    // Columns 0 to 8 are path, title, duration, artist, year, genre, comment, BPM and album: the
    // order headerLine names and entryFields writes. Duration and BPM are taken without decoding.
    return LibraryEntry{.path = f[0],
                        .title = legacyToUtf8(f[1]),
                        .artist = legacyToUtf8(f[3]),
                        .album = legacyToUtf8(f[8]),
                        .year = legacyToUtf8(f[4]),
                        .genre = legacyToUtf8(f[5]),
                        .comment = legacyToUtf8(f[6]),
                        .duration = f[2],
                        .bpm = f[7]};
}

std::vector<std::string> entryFields(const LibraryEntry& e) {
    using text::cleanField;
    return {text::cleanPath(e.path), cleanField(e.title), cleanField(e.duration),
            cleanField(e.artist),    cleanField(e.year),  cleanField(e.genre),
            cleanField(e.comment),   cleanField(e.bpm),   cleanField(e.album)};
}

LibraryEntry entryFromLine(std::string_view line) {
    std::vector<std::string> f = text::fields(line, kEntryFields);
    // The path is taken again from the whole line by pathField, replacing the plain split of field
    // 0.
    f[0] = text::pathField(line);
    return entryFromFields(f);
}

std::string lineOf(const LibraryEntry& e) {
    return text::joinLine(entryFields(e));
}

ListCatalogEntry catalogEntryFromLine(std::string_view line) {
    auto f = text::fields(line, kCatalogFields);
    return {f[0], f[1], f[2], f[3], f[4]};
}

void listFromLines(const std::vector<std::string>& lines, LibraryList& list) {
    list.entries.clear();
    bool headerSeen = false;
    for (const auto& line : lines) {
        if (isBlank(line)) continue;
        // The first non-blank line is the header, and its field 1 becomes the title header; blank
        // lines anywhere are skipped.
        if (!headerSeen) {
            list.titleHeader = text::field(line, 1);
            headerSeen = true;
            continue;
        }
        list.entries.push_back(entryFromLine(line));
    }
    // Dropped entries are removed after parsing, so a list that is opened and then saved loses
    // them.
    std::erase_if(list.entries, droppedOnOpen);
}

std::string listFileText(const LibraryList& list) {
    std::string content = headerLine(list.titleHeader);
    for (const auto& entry : list.entries)
        content += lineOf(entry);
    return content;
}

OpenResult openList(const fs::path& listFolder, const ListCatalog& catalog, int row,
                    LibraryList& list) {
    const ListCatalogEntry* entry = catalogRow(catalog, row);
    // A missing row or a missing file leaves the open list as it was.
    if (!entry || !fileExists(listFilePath(listFolder, *entry)))
        return {OpenOutcome::NothingToOpen, {}};
    // From here, a failed read leaves the list empty but already named after the row.
    list.entries.clear();
    list.name = text::trimmed(entry->name);
    list.kind = kindOfExtension(entry->extension);
    std::vector<std::string> lines;
    if (!text::readLines(listFilePath(listFolder, *entry).string(), lines))
        return {OpenOutcome::ReadFailed, readError()};
    listFromLines(lines, list);
    return {OpenOutcome::Opened, {}};
}

SaveResult saveList(const fs::path& listFolder, LibraryList& list, ListCatalog& catalog, int row) {
    SaveResult result;
    std::error_code error;
    // The folder is created first so the write below can make its file; an existing folder is no
    // error.
    fs::create_directories(listFolder, error);
    if (error) {
        static_cast<FileResult&>(result) = failure(error.message());
        return result;
    }
    // An empty list writes no file: only its catalog row goes, and the catalog is not rewritten
    // here.
    if (list.entries.empty()) {
        result.removedFromCatalog = catalogRow(catalog, row) != nullptr;
        removeCatalogRow(catalog, row);
        return result;
    }
    std::erase_if(list.entries, [](const auto& entry) { return !keptOnSave(entry); });
    // The header is rebuilt from the kept entries, for example "12 titles in Rock".
    list.titleHeader = std::to_string(list.entries.size()) + " titles in " + list.name;
    const fs::path path = listFolder / listFileName(list.name, list.kind);
    // On failure, writeFileAtomically fills result.error, and the catalog row keeps its old count.
    if (!text::writeFileAtomically(path.string(), listFileText(list), &result.error)) {
        result.ok = false;
        return result;
    }
    result.listWritten = true;
    // The row shows what the file holds: entries removed or dropped since the last count.
    if (ListCatalogEntry* own = catalogRow(catalog, row)) describeSavedList(*own, list);
    // The catalog write's outcome replaces ok and error, so a failed catalog write is reported
    // even though listWritten is true.
    static_cast<FileResult&>(result) = writeCatalog(listFolder, catalog);
    return result;
}

FileResult writeCatalog(const fs::path& listFolder, ListCatalog& catalog) {
    // Rows without a name are dropped before the totals are recomputed and the header row is
    // renamed.
    std::erase_if(catalog.entries, [](const auto& entry) { return isBlank(entry.name); });
    recomputeTotals(catalog);
    catalog.header.name = "Library list";
    catalog.header.extension.clear();
    std::string error;
    if (!text::writeFileAtomically((listFolder / kCatalogFileName).string(),
                                   catalogFileText(catalog), &error))
        return failure(error);
    return {};
}

namespace {

// A row read from a catalog names a file of the list folder: its name is taken as a new name
// would be, and its extension is its kind's own, so that no row reaches outside the folder.
ListCatalogEntry cleanCatalogRow(ListCatalogEntry row) {
    row.name = listNameFrom(row.name);
    // For example, ".txt" becomes ".ldj".
    row.extension = extensionOf(kindOfExtension(row.extension));
    return row;
}

} // namespace

FileResult readCatalog(const fs::path& listFolder, ListCatalog& catalog) {
    const fs::path path = listFolder / kCatalogFileName;
    // With no catalog file, the passed catalog is left untouched and no failure is reported.
    if (!fileExists(path)) return {};
    catalog = ListCatalog{};
    std::vector<std::string> lines;
    if (!text::readLines(path.string(), lines)) return failure(readError());
    catalogFromLines(lines, catalog);
    return {};
}

void catalogFromLines(const std::vector<std::string>& lines, ListCatalog& catalog) {
    catalog = ListCatalog{};
    bool headerSeen = false;
    for (const auto& line : lines) {
        if (isBlank(line)) continue;
        // Only data rows are cleaned; the header row is kept as read and is renamed below.
        if (headerSeen)
            catalog.entries.push_back(cleanCatalogRow(catalogEntryFromLine(line)));
        else
            catalog.header = catalogEntryFromLine(line);
        headerSeen = true;
    }
    std::erase_if(catalog.entries, [](const auto& entry) { return isBlank(entry.name); });
    catalog.header.name = "Library list";
}

std::string catalogFileText(const ListCatalog& catalog) {
    std::string content = catalogLine(catalog.header);
    for (const auto& entry : catalog.entries)
        content += catalogLine(entry);
    return content;
}

int startupListRow(int savedRow, bool libraryViewVisible, const ListCatalog& catalog) {
    // A result of 0 opens no list. A saved row of 7 with only 3 lists falls back to row 1.
    if (!libraryViewVisible || catalog.entries.empty()) return 0;
    // A row saved before lists were removed outside the program falls back to the first list.
    return catalogRow(catalog, savedRow) ? savedRow : 1;
}

} // namespace corvala::library
