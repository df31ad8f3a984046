/*
 * Turns cue lists and the catalog of their names into lines of text and back, and reads and writes
 * both in the list folder. A cue line is a library entry's fields with the list it came from
 * inserted as the second field; the header line names the columns and carries the title header.
 * saveCueList changes the list in memory (recounted header, unplayable entries dropped) before
 * writing it and then the catalog; storeCueList writes the same text from a list it does not
 * change, and writes the catalog only when its file is absent.
 */
#include "cue/CueModel.h"

#include "text/ListFile.h"

#include <algorithm>
#include <system_error>

namespace corvala::cue {

namespace fs = std::filesystem;
using text::trimmed;

namespace {

// A cue line has one field more than a library entry: the list name at index 1.
constexpr int kFromListField = 1; // after the path
constexpr int kCueFields = library::kEntryFields + 1;

bool isBlank(std::string_view text) {
    return trimmed(text).empty();
}

bool fileExists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

// The title header is the third column, the field that cueListFromLines reads back with
// text::field(line, 2).
std::string headerLine(const std::string& titleHeader) {
    return text::joinLine({"Path of titles", "From List", trimmed(titleHeader), "Duration",
                           "Artist", "Year", "Genre", "Comment", "BPM", "Album"});
}

// Blank path or the failed-duration marker.
bool unplayable(const CueEntry& entry) {
    return isBlank(entry.path) || trimmed(entry.duration) == library::kFailedDuration;
}

} // namespace

CueEntry cueEntryFrom(const library::LibraryEntry& entry, const std::string& fromList) {
    return CueEntry{entry, fromList};
}

CueEntry cueEntryFromLine(std::string_view line) {
    std::vector<std::string> f = text::fields(line, kCueFields);
    // The path is taken from the whole line by text::pathField rather than from the split field.
    f[0] = text::pathField(line);
    std::string fromList = std::move(f[kFromListField]);
    // Removing the list name leaves the fields in the library layout that entryFromFields reads.
    f.erase(f.begin() + kFromListField);
    return CueEntry{library::entryFromFields(f), std::move(fromList)};
}

std::string cueLine(const CueEntry& e) {
    std::vector<std::string> f = library::entryFields(e);
    f.insert(f.begin() + kFromListField, text::cleanField(e.fromList));
    return text::joinLine(f);
}

std::string cueCountHeader(std::size_t count) {
    return std::to_string(count) + " Cue Songs.";
}

std::string cueNameFrom(std::string_view text) {
    return text::fileNameFrom(text);
}

const std::string* cueListName(const CueCatalog& catalog, int row) {
    // Null for the header row 0 or any row past the last name, e.g. row 3 of a catalog with two
    // names.
    if (row < 1 || static_cast<std::size_t>(row) > catalog.names.size()) return nullptr;
    return &catalog.names[static_cast<std::size_t>(row - 1)];
}

fs::path cueFilePath(const fs::path& listFolder, const std::string& name) {
    // The name goes through cueNameFrom again here, so a name that never passed the catalog still
    // makes a file name inside the list folder.
    return listFolder / (cueNameFrom(name) + ".cdj");
}

void cueListFromLines(const std::vector<std::string>& lines, CueList& list) {
    list.entries.clear();
    bool headerSeen = false;
    for (const auto& line : lines) {
        if (isBlank(line)) continue;
        // The first non-blank line is the header and only gives the title; blank lines anywhere
        // are skipped.
        if (headerSeen)
            list.entries.push_back(cueEntryFromLine(line));
        else
            list.titleHeader = text::field(line, 2);
        headerSeen = true;
    }
    std::erase_if(list.entries, [](const CueEntry& entry) { return isBlank(entry.path); });
}

std::string cueListFileText(const CueList& list) {
    std::string content = headerLine(list.titleHeader);
    for (const auto& entry : list.entries)
        content += cueLine(entry);
    return content;
}

namespace {
// What a save writes, without the changes a save makes to the list in memory.
std::string savedCueListText(const CueList& list) {
    // The count includes the unplayable entries, as saveCueList counts before it drops them: 5
    // entries with 1 unplayable give "5 Cue Songs." and 4 entry lines.
    std::string content = headerLine(cueCountHeader(list.entries.size()));
    for (const auto& entry : list.entries)
        if (!unplayable(entry)) content += cueLine(entry);
    return content;
}
} // namespace

void cueCatalogFromLines(const std::vector<std::string>& lines, CueCatalog& catalog) {
    // Resets the header to its default; the first line with a name is the file's header and is
    // skipped, and lines that clean to nothing are ignored.
    catalog = CueCatalog{};
    bool headerSeen = false;
    for (const auto& line : lines) {
        std::string name = cueNameFrom(line);
        if (name.empty()) continue;
        if (headerSeen) catalog.names.push_back(std::move(name));
        headerSeen = true;
    }
}

std::string cueCatalogFileText(const CueCatalog& catalog) {
    std::string content = catalog.header + "\r\n";
    for (const auto& name : catalog.names)
        content += name + "\r\n";
    return content;
}

CueOpen openCueList(const fs::path& listFolder, const CueCatalog& catalog, int row, CueList& list) {
    const std::string* name = cueListName(catalog, row);
    if (!name) return CueOpen::NoList;
    list.name = *name;
    list.entries.clear();
    const fs::path path = cueFilePath(listFolder, *name);
    std::vector<std::string> lines;
    // Whether the file exists decides between Missing and Corrupt; either way the list keeps the
    // new name, has no entries and shows kUnreadCueHeader.
    if (!fileExists(path) || !text::readLines(path.string(), lines)) {
        list.titleHeader = kUnreadCueHeader;
        return fileExists(path) ? CueOpen::Corrupt : CueOpen::Missing;
    }
    cueListFromLines(lines, list);
    return CueOpen::Opened;
}

FileResult saveCueList(const fs::path& listFolder, CueList& list, CueCatalog& catalog, int row) {
    std::error_code error;
    fs::create_directories(listFolder, error);
    if (error) return {false, error.message()};
    // Counted before the erase below, so the header includes entries the file will not hold.
    list.titleHeader = cueCountHeader(list.entries.size());
    std::erase_if(list.entries, unplayable);
    const std::string* name = cueListName(catalog, row);
    // With no list at that row the list in memory has still been recounted and cleaned, but
    // nothing is written.
    if (!name) return {};
    std::string message;
    if (!text::writeFileAtomically(cueFilePath(listFolder, *name).string(), cueListFileText(list),
                                   &message))
        return {false, message};
    // The catalog is rewritten after every cue file written.
    return writeCueCatalog(listFolder, catalog);
}

FileResult storeCueList(const fs::path& listFolder, const CueList& list, CueCatalog& catalog,
                        int row) {
    const std::string* name = cueListName(catalog, row);
    if (!name) return {};
    std::error_code error;
    fs::create_directories(listFolder, error);
    if (error) return {false, error.message()};
    std::string message;
    if (!text::writeFileAtomically(cueFilePath(listFolder, *name).string(), savedCueListText(list),
                                   &message))
        return {false, message};
    // An existing catalog file is left as it is.
    if (fileExists(listFolder / kCueCatalogFileName)) return {};
    return writeCueCatalog(listFolder, catalog);
}

bool startWithCueList(const fs::path& listFolder, CueCatalog& catalog, CueList& list) {
    if (!catalog.names.empty()) return false;
    const fs::path path = listFolder / kCueCatalogFileName;
    std::vector<std::string> lines;
    // An absent catalog is fine; one that exists but cannot be read stops here.
    if (fileExists(path) && !text::readLines(path.string(), lines)) return false;
    catalog.names.push_back("Cue 1");
    list = CueList{catalog.names.front(), cueCountHeader(0), {}};
    return true;
}

bool readCueCatalog(const fs::path& listFolder, CueCatalog& catalog) {
    std::vector<std::string> lines;
    const fs::path path = listFolder / kCueCatalogFileName;
    if (!fileExists(path) || !text::readLines(path.string(), lines)) return false;
    cueCatalogFromLines(lines, catalog);
    return true;
}

FileResult writeCueCatalog(const fs::path& listFolder, CueCatalog& catalog) {
    // Blank names also leave the catalog in memory, so the rows after them move up.
    std::erase_if(catalog.names, [](const std::string& name) { return isBlank(name); });
    catalog.header = kCueCatalogHeader;
    std::string message;
    if (!text::writeFileAtomically((listFolder / kCueCatalogFileName).string(),
                                   cueCatalogFileText(catalog), &message))
        return {false, message};
    return {};
}

} // namespace corvala::cue
