/*
 * Reads and writes the semicolon line format and writes files in one step. Lines come from
 * readLines through splitLines and are taken apart with field, fields or pathField. Values are
 * made safe with fieldSafe, cleanField or cleanPath before joinLine puts them together.
 * writeFileAtomically writes a temporary file named "." + name + ".XXXXXX" + kTemporarySuffix, and
 * removeUnfinishedWrites deletes files left behind in that naming.
 */
#include "text/ListFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace corvala::text {

// Blank means byte value 32 or less, so bytes of 0x80 and above, and with them UTF-8, are kept.
// Text that is all blank gives "".
std::string trimmed(std::string_view text) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t start = 0, end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return std::string(text.substr(start, end - start));
}

// Skips `index` separators, then needs a closing ";". For "a; b;c", index 1 gives " b" untrimmed,
// and index 2 gives "" because "c" has no ";" after it.
std::string field(std::string_view line, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        auto separator = line.find(';', start);
        if (separator == std::string_view::npos) return {};
        start = separator + 1;
    }
    auto end = line.find(';', start);
    if (end == std::string_view::npos) return {};
    auto value = line.substr(start, end - start);
    return index == 0 ? trimmed(value) : std::string(value);
}

// Once one field lacks its ";", `open` makes every later field empty as well, so there are always
// `count` entries. For example, "x;y" with count 3 gives {"x", "", ""}.
std::vector<std::string> fields(std::string_view line, int count) {
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(count));
    std::size_t start = 0;
    bool open = true;
    for (int i = 0; i < count; ++i) {
        auto end = open ? line.find(';', start) : std::string_view::npos;
        if (end == std::string_view::npos) {
            open = false;
            result.emplace_back();
            continue;
        }
        auto value = line.substr(start, end - start);
        result.push_back(i == 0 ? trimmed(value) : std::string(value));
        start = end + 1;
    }
    return result;
}

namespace {
bool isControl(char c) {
    return static_cast<unsigned char>(c) < 32;
}
} // namespace

// The output has the same length as the input, since each byte is replaced one for one.
std::string fieldSafe(std::string_view value) {
    std::string safe(value);
    for (char& c : safe) {
        if (c == ';') c = ',';
        if (isControl(c)) c = ' ';
    }
    return safe;
}

// Trimming comes before replacement, so control characters at either end vanish rather than turn
// into "_".
std::string fileNameFrom(std::string_view text, std::string_view alsoReplaced) {
    std::string name = trimmed(text);
    for (char& c : name)
        if (c == '/' || isControl(c) || alsoReplaced.find(c) != std::string_view::npos) c = '_';
    return name;
}

// Trimming first means a trailing line break is dropped, not turned into a trailing space.
std::string cleanField(std::string_view value) {
    return fieldSafe(trimmed(value));
}

namespace {
std::string_view withoutLeadingBlanks(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= 32)
        ++start;
    return text.substr(start);
}

// Blanks at the end belong to the name only when a file of that name exists; otherwise they
// are padding (a hand-edited list) and go, as they always did. Only such a path costs a look
// at the disk.
std::string keptPath(std::string_view path) {
    // A path not ending in a blank returns without touching the disk. If the existence check
    // fails, the path is treated as missing and trimmed. For example, "/m/a.mp3  " with no such
    // file gives "/m/a.mp3".
    const std::string_view kept = withoutLeadingBlanks(path);
    if (kept.empty() || static_cast<unsigned char>(kept.back()) > 32) return std::string(kept);
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path(std::string(kept)), error))
        return std::string(kept);
    return trimmed(kept);
}
} // namespace

// keptPath runs before fieldSafe so the existence check sees the raw name.
std::string cleanPath(std::string_view path) {
    return fieldSafe(keptPath(path));
}

// A line with no ";" has no path.
std::string pathField(std::string_view line) {
    const auto end = line.find(';');
    if (end == std::string_view::npos) return {};
    return keptPath(line.substr(0, end));
}

bool holdsSeparator(std::string_view value) {
    return std::ranges::any_of(value, [](char c) { return c == ';' || isControl(c); });
}

std::string joinLine(const std::vector<std::string>& values) {
    std::string line;
    for (const auto& value : values) {
        line += value;
        line += ';';
    }
    line += "\r\n";
    return line;
}

// std::min turns npos into the text's size, so a last line without its end is still taken.
// "a\r\nb" gives {"a", "b"}, a final "\n" adds no empty line, and empty content gives no lines.
std::vector<std::string> splitLines(std::string_view content) {
    std::vector<std::string> lines;
    while (!content.empty()) {
        const std::size_t end = std::min(content.find('\n'), content.size());
        std::string_view line = content.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        content.remove_prefix(std::min(end + 1, content.size()));
    }
    return lines;
}

// `lines` is left untouched on failure. The file is read in binary mode, so CR bytes reach
// splitLines as they are.
bool readLines(const std::string& path, std::vector<std::string>& lines) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::string content;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, got);
    // A folder opens but cannot be read: that is an unreadable file, not an empty one.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return false;
    lines = splitLines(content);
    return true;
}

namespace {

namespace fs = std::filesystem;

// write may write only part of the data, so the loop continues from where it stopped. EINTR is
// retried, and a return of 0 counts as failure so the loop cannot spin.
bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t done = ::write(fd, content.data(), content.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        content.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

// The mode a plain new file would get: a temporary file is made private, the list is not.
mode_t modeFor(const std::string& path) {
    struct stat existing {};
    // An existing file keeps its permission bits. umask can only be read by setting it, so it is
    // set to 0 and then restored at once.
    if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool syncFolder(const fs::path& folder) {
    // A bare file name has an empty parent, which is the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

// The temporary file lies in the target's own folder, so the rename stays on one file system.
// mkstemps replaces the six X's and leaves the last suffixLength characters alone. For example,
// "list.txt" becomes something like ".list.txt.k3Qz9a.part".
bool writeFileAtomically(const std::string& path, const std::string& content, std::string* error) {
    const fs::path target(path);
    std::string name = ".";
    name.append(target.filename().string()).append(".XXXXXX").append(kTemporarySuffix);
    std::string temporary = (target.parent_path() / name).string();
    const int suffixLength = static_cast<int>(std::strlen(kTemporarySuffix));
    const int fd = ::mkstemps(temporary.data(), suffixLength);
    // errno is read when fail is called, so it must still hold the failing call's code. `created`
    // removes the temporary file.
    auto fail = [&](bool created) {
        if (error) *error = std::strerror(errno);
        if (created) ::unlink(temporary.c_str());
        return false;
    };
    if (fd < 0) return fail(false);
    const bool written =
        writeAll(fd, content) && ::fchmod(fd, modeFor(path)) == 0 && ::fsync(fd) == 0;
    // close may overwrite errno. It is put back only when writing failed, so the message names the
    // first error.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) errno = writeErrno;
    if (!written || !closed) return fail(true);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(true);
    // The rename is only durable once the folder's entry is on disk.
    if (!syncFolder(target.parent_path())) return fail(false);
    return true;
}

void removeUnfinishedWrites(const std::string& folder) {
    std::error_code error;
    for (auto item = fs::directory_iterator(folder, error);
         !error && item != fs::directory_iterator(); item.increment(error)) {
        // 8 is the "." plus ".XXXXXX", so at least one character of the original name must remain.
        // Errors from listing the folder end the loop without a report.
        const std::string name = item->path().filename().string();
        const std::string_view suffix = kTemporarySuffix;
        const bool unfinished =
            name.size() > 8 + suffix.size() && name.front() == '.' && name.ends_with(suffix);
        std::error_code ignored;
        if (unfinished) fs::remove(item->path(), ignored);
    }
}

} // namespace corvala::text
