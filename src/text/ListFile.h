#pragma once
// The line format shared by every list, catalog and preset file: text lines ended by CR LF,
// every field followed by ";", nothing escaped, the first line a header. And the one way the
// program writes a file: to a temporary file beside it, renamed over the old one, so a crash
// or a full disk never leaves half a file.

#include <string>
#include <string_view>
#include <vector>

namespace corvala::text {

// Removes leading and trailing characters of code 32 or less.
std::string trimmed(std::string_view text);

// Field `index` (0-based) of a list line: the first field trimmed, the others as they stand;
// a field whose closing ";" is missing is empty.
std::string field(std::string_view line, int index);

// The first `count` fields of a line, by the rule of field().
std::vector<std::string> fields(std::string_view line, int count);

// A value as a field can hold it: each ";" becomes "," and each control character (line breaks,
// tabs) a space, so that the line reads back to the same fields.
std::string fieldSafe(std::string_view value);
// A name that is also a file name in a folder: trimmed, with "/", control characters and any
// character of `alsoReplaced` replaced by "_", so that it never reaches outside the folder.
std::string fileNameFrom(std::string_view text, std::string_view alsoReplaced = {});

// What a writer puts in a field: the value trimmed and made safe.
std::string cleanField(std::string_view value);

// A file's path as a list keeps it, on writing and on reading the first field of `line`: a
// name may end in blanks, and trimmed it would name a file that does not exist, so blanks at
// the end stay when a file of that name exists. Blanks before it always go (a path begins
// with "/" or a drive letter).
std::string cleanPath(std::string_view path);
std::string pathField(std::string_view line);
// True when a value holds a ";" or a control character, which a field cannot keep as they are.
bool holdsSeparator(std::string_view value);

// One line: every field followed by ";", ended by CR LF.
std::string joinLine(const std::vector<std::string>& values);

// Text into lines ended by CR LF or LF (a last line may lack its end).
std::vector<std::string> splitLines(std::string_view content);
// Reads a text file into lines by the rule of splitLines; false when it cannot be read.
bool readLines(const std::string& path, std::vector<std::string>& lines);

// Writes `content` to `path` through a temporary file of its own beside it, synced to disk and
// renamed over the old file, the folder synced after. Whatever moment the process dies, `path`
// holds the old content or the new, never a mix of two writers. false on failure, with the old
// file left as it was; `error` then holds the system's message.
bool writeFileAtomically(const std::string& path, const std::string& content,
                         std::string* error = nullptr);

// The temporary files of writes that a killed process never finished ("." + name + ".XXXXXX"
// + kTemporarySuffix) are removed from `folder`; call it while no other writer can run.
inline constexpr const char* kTemporarySuffix = ".part";
void removeUnfinishedWrites(const std::string& folder);

} // namespace corvala::text
