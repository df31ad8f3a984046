#pragma once
// What a message box shows of a long message. A box grows with its text: ten thousand skipped
// files or fifty thousand bad lines made one taller than any screen, its OK button out of
// reach. A box shows the first lines and how many more there are; the whole message goes to the
// session log, where it can be scrolled.

#include <string>
#include <vector>

namespace corvala::context {

inline constexpr std::size_t kBoxLines = 20;
// Wider lines are cut: a box is as wide as its longest line.
inline constexpr std::size_t kBoxLineChars = 300;

// The message's lines, without their line ends.
std::vector<std::string> messageLines(const std::string& message);

// The text a box shows for `message`: the message itself when it fits, else its first lines,
// each cut to kBoxLineChars, then "... and N more lines (the whole message is in the session
// log)".
std::string boxText(const std::string& message);

} // namespace corvala::context
