// The second settings file: what it reads from hand-edited, older, newer and hostile files, and
// that what it writes reads back.

#include "context/MoreSettings.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

using corvala::context::MoreSettings;
using corvala::context::parseMoreSettings;

// A value must be exactly 0 or 1, and a name must match exactly, spaces included. A later line
// overrides an earlier one.
TEST(MoreSettings, ReadsWhatItKnowsAndKeepsDefaultsForTheRest) {
    struct Case {
        const char* name;
        std::string text;
        bool mixAtMusicEnd;
    };
    const Case cases[] = {
        {"Empty", "", true},
        {"Off", "mixAtMusicEnd=0\r\n", false},
        {"OnWithoutLineEnd", "mixAtMusicEnd=1", true},
        {"UnixLineEnds", "other=5\nmixAtMusicEnd=0\n", false},
        {"UnknownNamesIgnored", "colour=blue\r\nmixAtMusicEnd=0\r\nnext=1\r\n", false},
        {"UnreadableValueKeepsTheDefault", "mixAtMusicEnd=yes\r\n", true},
        {"NoEquals", "mixAtMusicEnd\r\n", true},
        {"SpacesAreNotTrimmedAway", "mixAtMusicEnd = 0\r\n", true},
        {"LastOneCounts", "mixAtMusicEnd=0\r\nmixAtMusicEnd=1\r\n", true},
        {"Binary", std::string("\0\xff=\0mixAtMusicEnd=0", 19), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseMoreSettings(c.text).mixAtMusicEnd, c.mixAtMusicEnd);
    }
}

// The path lies in a "list" subfolder that does not exist yet. A missing file reads as all
// defaults.
TEST(MoreSettings, WrittenFileReadsBackAndAMissingOneGivesDefaults) {
    corvala::testing::TempDir dir;
    const auto path = dir.file("list/corvala-more.ini");
    EXPECT_EQ(corvala::context::readMoreSettings(path), MoreSettings{});
    for (const bool on : {false, true}) {
        ASSERT_TRUE(corvala::context::writeMoreSettings(path, {.mixAtMusicEnd = on}));
        EXPECT_EQ(corvala::context::readMoreSettings(path).mixAtMusicEnd, on);
    }
    // The last write had mixAtMusicEnd on, so the file holds exactly one line ending in CR LF.
    EXPECT_EQ(corvala::testing::readFile(path), "mixAtMusicEnd=1\r\n");
}
