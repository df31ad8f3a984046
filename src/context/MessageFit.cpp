/*
 * Splits a message at line feeds and, when it has too many lines or any line too wide, rebuilds it
 * from the first lines, each cut at a UTF-8 character boundary, plus a count of the rest.
 */
#include "context/MessageFit.h"

namespace corvala::context {

namespace {

// A cut that keeps whole UTF-8 characters.
std::string cutLine(const std::string& line) {
    if (line.size() <= kBoxLineChars) return line;
    std::size_t end = kBoxLineChars;
    // Steps back over continuation bytes so the cut falls before a character's first byte: if byte
    // 300 is the second byte of a two-byte character, 299 bytes are kept. Widths count bytes, not
    // characters.
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        --end;
    return line.substr(0, end) + "...";
}

} // namespace

std::vector<std::string> messageLines(const std::string& message) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Empty text gives one empty line and a final line feed gives a last empty line: "a\r\nb\n"
    // yields "a", "b" and "".
    for (std::size_t end = message.find('\n');; end = message.find('\n', start)) {
        std::string line = message.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

std::string boxText(const std::string& message) {
    const std::vector<std::string> lines = messageLines(message);
    bool fits = lines.size() <= kBoxLines;
    for (const std::string& line : lines)
        fits = fits && line.size() <= kBoxLineChars;
    if (fits) return message;
    std::string shown;
    const std::size_t kept = std::min(lines.size(), kBoxLines);
    for (std::size_t i = 0; i < kept; ++i)
        shown += cutLine(lines[i]) + "\n";
    // With 25 lines this adds "... and 5 more lines "; a few lines that are only too wide get no
    // count, just the closing note.
    if (lines.size() > kept)
        shown += "... and " + std::to_string(lines.size() - kept) + " more lines ";
    return shown + "(the whole message is in the session log)";
}

} // namespace corvala::context
