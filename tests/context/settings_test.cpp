/*
 * Tests the settings file, one line of 44 semicolon-terminated fields ending in CRLF. settingsLine
 * writes a Settings as that line, parseSettingsLine reads a line back, and writeSettings and
 * readSettings carry the line through a file. Expected values are built by applying a per-case
 * lambda to a default Settings, so each case names only the fields it changes. defaultLineWith
 * splices replacement text into the hand-written default line, which fixes the column order apart
 * from the code under test. The cases cover number validation, short and overlong lines, damaged
 * files, and that a write replaces the whole file.
 */
#include "context/Settings.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <random>

namespace corvala::context {

// Failures show the settings as the file would hold them.
void PrintTo(const Settings& settings, std::ostream* out) {
    *out << settingsLine(settings);
}

namespace {

namespace fs = std::filesystem;
using corvala::testing::TempDir;

// The defaults as the file holds them, written out by hand so the format is pinned down.
const std::string kDefaultLine = "0;0;0;0;0;0;0;10000;0;2;0;-1;-1;-1;-1;-1;-1;-1;-1;;-1;-1;-1;"
                                 "-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;0;-1;-1;-1;-1;-1;-1;-1;-1;-5;-5;";

// The default line with some 1-based fields replaced.
std::string defaultLineWith(const std::map<int, std::string>& replacements) {
    std::string line;
    std::size_t start = 0;
    // Walks the default line one field at a time, field k running from start to the next ';', and
    // writes a replacement for k in place of the default text. For example, {{6, "1300"}} keeps
    // fields 1 to 5, writes 1300 as field 6 and goes on with field 7. Every field gets its ';', so
    // the result has kSettingsFieldCount separators and no CRLF.
    for (int k = 1; k <= kSettingsFieldCount; ++k) {
        // kDefaultLine holds one ';' per field, so this find succeeds for every k up to
        // kSettingsFieldCount.
        const auto end = kDefaultLine.find(';', start);
        const auto it = replacements.find(k);
        line += (it != replacements.end() ? it->second : kDefaultLine.substr(start, end - start));
        line += ';';
        start = end + 1;
    }
    return line;
}

void writeText(const std::string& path, const std::string& text) {
    // Binary mode passes CRLF and NUL bytes through untranslated. The temporary stream closes at
    // the end of the statement, so the file is complete before anything reads it.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Settings, DefaultsAreWrittenAsTheDocumentedLine) {
    // Writing appends CRLF, while parsing takes the bare line.
    EXPECT_EQ(settingsLine(Settings{}), kDefaultLine + "\r\n");
    EXPECT_EQ(parseSettingsLine(kDefaultLine), Settings{});
}

struct LineCase {
    const char* name;
    std::string line;
    std::function<void(Settings&)> expectedChanges; // applied to the defaults
};

TEST(Settings, LinesRestoreTheirValidFields) {
    const std::vector<LineCase> cases = {
        {"waveform view, cue row 3, 1300 x 1000 window, 8 s crossfade",
         defaultLineWith({{1, "1"}, {3, "3"}, {6, "1300"}, {7, "1000"}, {13, "08"}}),
         [](Settings& s) {
             // Field 13 reads "08" as 8 seconds and keeps the two-digit text beside it.
             s.view = 1;
             s.cueRow = 3;
             s.windowWidth = 1300;
             s.windowHeight = 1000;
             s.customMixSeconds = 8;
             s.customMixText = "08";
         }},
        {"a field 12a keeps its default, its neighbours are taken",
         defaultLineWith({{2, "4"}, {3, "12a"}, {4, "5"}}),
         [](Settings& s) {
             // Field 3 "12a" is rejected and cueRow keeps 0, yet fields 2 and 4 still land in
             // place: a bad field neither stops the parse nor shifts the fields after it.
             s.cueListNamesRow = 4;
             s.libraryNamesRow = 5;
         }},
        {"a last value without its closing ; is missing", "1;2;3",
         [](Settings& s) {
             // "3" has no closing ';', so cueRow stays at its default.
             s.view = 1;
             s.cueListNamesRow = 2;
         }},
        {"text after the 44th ; is ignored", defaultLineWith({{44, "3"}}) + "77;88;not a field",
         [](Settings& s) { s.monitorDeviceIndex = 3; }},
        {"the last fields of all: output and monitor devices, last column widths",
         defaultLineWith({{33, "90"}, {42, "91"}, {43, "2"}, {44, "1"}}),
         [](Settings& s) {
             // Field 33 is the tenth cue column width and field 42 the ninth library column width,
             // so these indexes check the tail of each array.
             s.cueColumnWidths[9] = 90;
             s.libraryColumnWidths[8] = 91;
             s.outputDeviceIndex = 2;
             s.monitorDeviceIndex = 1;
         }},
        {"a blank line keeps every default", "   \t ", [](Settings&) {}},
        {"only separators keep every default", std::string(60, ';'), [](Settings&) {}},
        {"a font name is trimmed", defaultLineWith({{20, "  DejaVu Sans  "}}),
         [](Settings& s) { s.listFontName = "DejaVu Sans"; }},
        {"a blank font name keeps the default", defaultLineWith({{20, "   "}}), [](Settings&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh default Settings per case keeps one case's changes out of the next.
        Settings expected;
        c.expectedChanges(expected);
        EXPECT_EQ(parseSettingsLine(c.line), expected);
    }
}

TEST(Settings, AShortLineKeepsTheDefaultsOfTheMissingFields) {
    const Settings settings =
        parseSettingsLine("1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;Font 20;21;22;23;"
                          "24;25;26;27;28;29;30;");
    // Fields 31 to 44 were absent from the input, so they come back as the default tail, while
    // fields 1 to 30 are taken as given, the font name "Font 20" included.
    EXPECT_EQ(settingsLine(settings),
              "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;Font 20;21;22;23;24;25;26;27;28;"
              "29;30;-1;-1;-1;0;-1;-1;-1;-1;-1;-1;-1;-1;-5;-5;\r\n");
}

TEST(Settings, OnlyWholeNumbersAreTaken) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"1300", 1300},    {"-7", -7},
        {" 42 ", 42},      {"+5", 5},
        {"12a", 0},        {"a12", 0},
        {"1.5", 0},        {"", 0},
        {"-", 0},          {"+-1", 0},
        {"--1", 0},        {"0x10", 0},
        {"1 2", 0},        {"2147483647", 2147483647},
        {"2147483648", 0}, {"99999999999999999999", 0},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE("field 6 = \"" + text + "\"");
        // Surrounding blanks and one leading sign are accepted. Anything else, including
        // 2147483648 (one past the int maximum), leaves windowWidth at its default 0 rather than
        // clamping or wrapping.
        EXPECT_EQ(parseSettingsLine(defaultLineWith({{6, text}})).windowWidth, expected);
    }
}

TEST(Settings, CustomCrossfadeTimeAndItsText) {
    struct Case {
        std::string field;
        int seconds;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"08", 8, "08"},  {"8", 8, "08"},    {"0", 0, "00"},   {"100", 100, "100"},
        {"101", 8, "08"}, {"9999", 8, "08"}, {"-1", -1, "-1"}, {"8s", -1, "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("field 13 = \"" + c.field + "\"");
        // Whole numbers from 0 to 100 are kept, with their text padded to two digits ("8" gives
        // "08"). 101 and 9999 fall back to 8 seconds with "08", "8s" leaves the default -1, and
        // "-1" is taken as given.
        const Settings settings = parseSettingsLine(defaultLineWith({{13, c.field}}));
        EXPECT_EQ(settings.customMixSeconds, c.seconds);
        EXPECT_EQ(settings.customMixText, c.text);
    }
}

Settings everyFieldChanged() {
    Settings s;
    int next = 1;
    for (int* value : {&s.view,
                       &s.cueListNamesRow,
                       &s.cueRow,
                       &s.libraryNamesRow,
                       &s.libraryRow,
                       &s.windowWidth,
                       &s.windowHeight,
                       &s.masterSliderTop,
                       &s.waveformOff,
                       &s.gridColours,
                       &s.monitorSync,
                       &s.jingleSliderTop,
                       &s.gradient,
                       &s.metersShown,
                       &s.currentLineOff,
                       &s.waveMode1,
                       &s.waveMode2,
                       &s.listFontSize,
                       &s.hintsOn,
                       &s.cueListNamesWidth,
                       &s.libraryNamesWidth,
                       &s.outputDeviceIndex,
                       &s.monitorDeviceIndex}) {
        // n alternates sign: view gets 1, cueListNamesRow -2, cueRow 3. The 23 fields use 1 to 23
        // and the column widths continue from 124, so a swapped or dropped column shows up as a
        // mismatch.
        const int n = next++;
        *value = n % 2 ? n : -n; // negative values too, as knob positions can be
    }
    for (int& width : s.cueColumnWidths)
        width = 100 + next++;
    for (int& width : s.libraryColumnWidths)
        width = 100 + next++;
    s.customMixSeconds = 12;
    // Text and seconds agree as parsing would leave them, so the round trip can compare the whole
    // struct.
    s.customMixText = "12";
    s.listFontName = "Liberation Sans";
    return s;
}

TEST(Settings, WrittenFileHoldsOneLineWithExactly44SeparatorsAndReadsBack) {
    TempDir dir;
    // The data and list folders do not exist yet, so the successful write below shows that
    // writeSettings creates them.
    const std::string path = (dir.path() / "data" / "list" / "corvala.ini").string();
    const Settings original = everyFieldChanged();
    ASSERT_TRUE(writeSettings(path, original));

    std::ifstream in(path, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(std::count(content.begin(), content.end(), ';'), kSettingsFieldCount);
    EXPECT_TRUE(content.ends_with(";\r\n"));
    // The only '\n' is the final byte, so the file holds a single line.
    EXPECT_EQ(content.find('\n'), content.size() - 1);
    EXPECT_EQ(readSettings(path), original);
    // writeSettings leaves no other entry beside the file in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), {}), 1)
        << "only the settings file, no temporary left beside it";

    // Writing again replaces the line rather than adding to it.
    ASSERT_TRUE(writeSettings(path, Settings{}));
    EXPECT_EQ(readSettings(path), Settings{});
    // The file is now exactly the default line plus CRLF, so the longer first content was
    // truncated, not appended to.
    EXPECT_EQ(fs::file_size(path), kDefaultLine.size() + 2);
}

TEST(Settings, FreeTextCannotShiftTheOtherFields) {
    Settings settings;
    settings.listFontName = "Odd;Font\r\nName";
    settings.customMixText = "0;8";
    settings.monitorDeviceIndex = 2;
    const std::string line = settingsLine(settings);
    // ';', CR and LF are dropped from the free-text fields when written, which keeps the separator
    // count at kSettingsFieldCount.
    EXPECT_EQ(std::count(line.begin(), line.end(), ';'), kSettingsFieldCount);
    const Settings back = parseSettingsLine(line);
    EXPECT_EQ(back.listFontName, "OddFontName");
    // customMixSeconds comes back as 8 although it was -1 here, so field 13 is written from
    // customMixText with its ';' dropped, giving "08".
    EXPECT_EQ(back.customMixSeconds, 8);
    EXPECT_EQ(back.monitorDeviceIndex, 2);
}

struct FileCase {
    const char* name;
    std::string content;
    std::function<void(Settings&)> expectedChanges;
};

std::string binaryWithoutSeparators() {
    // The fixed seed gives the same bytes on every run. Turning ';' into ':' means no field is
    // ever terminated, so every default stays.
    std::mt19937 random(7);
    std::string bytes(4096, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() % 256);
        if (byte == ';') byte = ':';
    }
    return bytes;
}

TEST(Settings, DamagedFilesGiveDefaultsOrTheirValidFields) {
    const std::vector<FileCase> cases = {
        {"empty file", "", [](Settings&) {}},
        {"empty first line, values on the second", "\r\n" + defaultLineWith({{1, "3"}}),
         [](Settings&) {}},
        {"only the first line counts", defaultLineWith({{1, "2"}}) + "\r\n4;5;6;\r\n",
         [](Settings& s) { s.view = 2; }},
        {"line ended by LF only", "1;2;3;\n",
         [](Settings& s) {
             s.view = 1;
             s.cueListNamesRow = 2;
             s.cueRow = 3;
         }},
        {"binary bytes without separators", binaryWithoutSeparators(), [](Settings&) {}},
        {"NUL bytes between fields", std::string("1;\0\0;3;", 7),
         [](Settings& s) {
             // The (pointer, 7) constructor keeps the embedded NULs that a plain literal would end
             // at. Field 2 is then two NULs, not a number, so it keeps its default.
             s.view = 1;
             s.cueRow = 3;
         }},
        {"a 1 MB first field, then valid fields",
         std::string(1 << 20, '7') + ";5;" + std::string(1 << 20, 'z') + ";4;",
         [](Settings& s) {
             // The 1 MB run of '7' is out of int range and the 1 MB of 'z' is not a number, so
             // fields 1 and 3 keep their defaults while fields 2 and 4, found after them, are
             // taken.
             s.cueListNamesRow = 5;
             s.libraryNamesRow = 4;
         }},
        {"a 1 MB tail after the 44th field",
         defaultLineWith({{1, "4"}}) + std::string(1 << 20, 'x'), [](Settings& s) { s.view = 4; }},
        {"a line without end is read for 16 MB, the fields past that keep their defaults",
         "3;" + std::string(16 << 20, ' ') + ";5;", [](Settings& s) { s.view = 3; }},
    };
    TempDir dir;
    // Every case rewrites the same path, so each read sees only its own bytes. In the last case
    // the 16 MB of spaces after "3;" use up the read, so ";5;" is never reached and field 2 keeps
    // its default.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("corvala.ini");
        writeText(path, c.content);
        Settings expected;
        c.expectedChanges(expected);
        EXPECT_EQ(readSettings(path), expected);
    }
    EXPECT_EQ(readSettings(dir.file("missing.ini")), Settings{});
    // A path that names a folder also reads as all defaults.
    EXPECT_EQ(readSettings(dir.path().string()), Settings{}) << "a folder is not a settings file";
}

TEST(Settings, WriteFailureLeavesNoFile) {
    TempDir dir;
    const std::string blocker = dir.file("list");
    // A regular file named list stands where writeSettings would need a folder, so the write must
    // fail. The blocker is checked to still be a file afterwards.
    writeText(blocker, "a file where the folder should be");
    EXPECT_FALSE(writeSettings(blocker + "/corvala.ini", Settings{}));
    EXPECT_TRUE(fs::is_regular_file(blocker));
}

} // namespace
} // namespace corvala::context
