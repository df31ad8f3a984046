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

// One line: every field followed by ";", ended by CR LF.
std::string joinLine(const std::vector<std::string>& values);

// Reads a text file into lines (CR LF or LF); false when it cannot be read.
bool readLines(const std::string& path, std::vector<std::string>& lines);

// Writes `content` to `path` through a temporary file and a rename. false on failure, with
// the old file left as it was; `error` then holds the system's message.
bool writeFileAtomically(const std::string& path, const std::string& content,
                         std::string* error = nullptr);

} // namespace corvala::text
