#pragma once
// Text from files (paths, titles) as it may be shown on a terminal.

#include <string>

namespace corvala::render {

// `text` with every byte that is not valid UTF-8 and every control character shown as U+FFFD,
// so that a message never sends the terminal raw bytes or escape sequences from a file.
std::string printable(const std::string& text);

} // namespace corvala::render
