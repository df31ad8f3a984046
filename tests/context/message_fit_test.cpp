// A message box shows the first lines of a long message and how many more there are; the whole
// message is in the session log.

#include "context/MessageFit.h"

#include <gtest/gtest.h>

#include <string>

namespace corvala::context {
namespace {

// Gives a header line plus `count` numbered file lines, so the message has count + 1 lines.
std::string numberedLines(int count) {
    std::string text = "Files skipped, they cannot be played:";
    for (int i = 1; i <= count; ++i)
        text += "\n/music/bad " + std::to_string(i) + ".mp3";
    return text;
}

TEST(MessageFit, ABoxShowsTheFirstLinesAndTheCountOfTheRest) {
    struct Case {
        const char* name;
        std::string message;
        std::size_t shownLines;
        std::string lastLine;
    };
    const std::string wide(5000, 'w');
    // 19 file lines plus the header make 20 lines, all shown. 10000 plus the header make 10001, so
    // 20 are kept and a summary follows: 10001 - 20 = 9981 more. A single 5000-character line is
    // cut, then followed by the log note. CR LF counts as one break, so "c" ends the third line.
    const Case cases[] = {
        {"fits", numberedLines(19), 20, "/music/bad 19.mp3"},
        {"ten thousand files", numberedLines(10000), 21,
         "... and 9981 more lines (the whole message is in the session log)"},
        {"one line of 5000 characters", "Bad line: " + wide, 2,
         "(the whole message is in the session log)"},
        {"CR LF line ends", "a\r\nb\r\nc", 3, "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = boxText(c.message);
        const auto lines = messageLines(shown);
        EXPECT_EQ(lines.size(), c.shownLines);
        EXPECT_EQ(lines.back(), c.lastLine);
        // Each shown line is at most one box line plus the three dots of a cut.
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), kBoxLineChars + 3);
        // The text is compared byte for byte only when no line was dropped and the message is
        // shorter than one box line.
        if (c.shownLines == messageLines(c.message).size() && c.message.size() < kBoxLineChars) {
            EXPECT_EQ(shown, c.message) << "a message that fits is shown as it is";
        }
    }
}

TEST(MessageFit, ACutNeverSplitsACharacter) {
    // Each é is two bytes, and the string runs to at least two box lines, so a cut is forced
    // inside it.
    std::string accented;
    while (accented.size() < 2 * kBoxLineChars)
        accented += "\xc3\xa9"; // é
    const std::string shown = boxText(accented);
    const std::string first = messageLines(shown).front();
    // Whole two-byte characters give an even count, and the three dots make it odd.
    EXPECT_EQ(first.size() % 2, 1u) << "whole two-byte characters, then the three dots";
    EXPECT_EQ(first.substr(first.size() - 3), "...");
}

} // namespace
} // namespace corvala::context
