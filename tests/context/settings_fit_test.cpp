/*
 * Checks that fittedSettings brings every field of a parsed settings line within what the program
 * can use on a 1920 x 1080 screen. lineWith builds a semicolon line that fills one field by its
 * 1-based number. The line is parsed, fitted, written again with settingsLine and split by
 * fieldsOf, and each written field is checked against a table of ranges and sentinels. Settings
 * already in range, and the defaults, pass unchanged. Sizes beyond the screen shrink, negative
 * widths become -1, and an overlong font name is dropped.
 */
#include "context/Settings.h"
#include "context/SettingsFit.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace corvala::context {
namespace {

// The screen width and height that the 1920 and 1080 bounds below are taken from.
constexpr ScreenRoom kRoom{1920, 1080};

// What the program can use in each of the 44 fields on a 1920 x 1080 screen: a range, plus the
// "not saved" value where one lies outside it. Flags are read as zero or not, so any value is
// usable there. Rows and device rows are checked against their lists when applied.
struct Usable {
    // 1-based position of the field in the semicolon line.
    int field;
    int low;
    int high;
    // A value accepted even though it lies outside low..high.
    std::optional<int> sentinel = std::nullopt;
};

std::vector<Usable> usableRanges() {
    // Field 20, the font name, is absent because it is not a number. The names widths are bounded
    // by the screen width over kNamesWidthShare.
    std::vector<Usable> ranges = {{1, 0, 4},
                                  {2, 0, INT_MAX},
                                  {3, 0, INT_MAX},
                                  {4, 0, INT_MAX},
                                  {5, 0, INT_MAX},
                                  {6, 0, 1920},
                                  {7, 0, 1080},
                                  {8, 0, 1080, 10000},
                                  {9, INT_MIN, INT_MAX},
                                  {10, INT_MIN, INT_MAX},
                                  {11, INT_MIN, INT_MAX},
                                  {12, -1, 1080},
                                  {13, -1, 100},
                                  {14, INT_MIN, INT_MAX},
                                  {15, INT_MIN, INT_MAX},
                                  {16, INT_MIN, INT_MAX},
                                  {17, -1, 1},
                                  {18, -1, 1},
                                  {19, -1, kLargestListFont},
                                  {21, INT_MIN, INT_MAX},
                                  {22, -1, 1920 / kNamesWidthShare},
                                  {23, -1, 1920 / kNamesWidthShare},
                                  {43, -5, INT_MAX},
                                  {44, -5, INT_MAX}};
    // Fields 24 to 42 are 19 column widths, each -1 or up to the screen width. With the 24 listed
    // fields this makes 43 entries, one fewer than the field count, as the first test asserts.
    for (int field = 24; field <= 42; ++field)
        ranges.push_back({field, -1, 1920});
    return ranges;
}

std::vector<std::string> fieldsOf(const Settings& settings) {
    std::vector<std::string> fields;
    const std::string line = settingsLine(settings);
    std::size_t start = 0;
    // Only text that ends in ';' becomes a field. Every field is written with its ';', so nothing
    // after the last one is lost.
    for (auto end = line.find(';'); end != std::string::npos; end = line.find(';', start)) {
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// A line that gives `value` in field `field` (1-based) and leaves the others empty (defaults).
std::string lineWith(int field, const std::string& value) {
    std::string line;
    // For field 3 with value "7", the line is ";;7;" followed by one ';' for each remaining field.
    for (int k = 1; k <= kSettingsFieldCount; ++k)
        line += (k == field ? value : "") + ";";
    return line;
}

TEST(SettingsFit, EveryFieldOfAHostileFileIsBroughtIntoUse) {
    // Each of the 43 fields is run with all eight values, from INT_MIN to INT_MAX, making 344
    // rounds. The fitted value is read back from the written line, so the check covers what would
    // be saved.
    const std::vector<std::string> hostile = {"-2147483648", "-1000000", "-6",       "-2",
                                              "1000000",     "3000000",  "16000000", "2147483647"};
    const auto ranges = usableRanges();
    ASSERT_EQ(ranges.size(), std::size_t{kSettingsFieldCount - 1}) << "all but the font name";
    for (const Usable& usable : ranges)
        for (const std::string& value : hostile) {
            const auto fields =
                fieldsOf(fittedSettings(parseSettingsLine(lineWith(usable.field, value)), kRoom));
            // Fitting and writing never add or drop a field.
            ASSERT_EQ(fields.size(), std::size_t{kSettingsFieldCount});
            const int fitted = std::stoi(fields[static_cast<std::size_t>(usable.field - 1)]);
            EXPECT_TRUE((fitted >= usable.low && fitted <= usable.high) ||
                        usable.sentinel == fitted)
                << "field " << usable.field << " read as " << value << " is used as " << fitted;
        }
}

TEST(SettingsFit, WhatAScreenCanShowAndTheSentinelsPassUnchanged) {
    EXPECT_EQ(fittedSettings(Settings{}, kRoom), Settings{});
    Settings saved;
    saved.view = 3;
    saved.windowWidth = 1300;
    saved.windowHeight = 1000;
    saved.masterSliderTop = 57;
    saved.jingleSliderTop = 0;
    saved.customMixSeconds = 8;
    saved.customMixText = "08";
    saved.listFontSize = 13;
    saved.listFontName = "DejaVu Sans";
    saved.cueListNamesWidth = 128;
    saved.libraryNamesWidth = 128;
    saved.cueColumnWidths = {0, 80, 200, 130, 110, 72, 90, 44, 48, 60};
    saved.libraryColumnWidths = {0, 250, 120, 120, 80, 60, 60, 90, 70};
    saved.outputDeviceIndex = 2;
    saved.monitorDeviceIndex = 0;
    saved.cueRow = 12;
    // Values at the edges of their ranges stay as they are, such as jingleSliderTop 0 and a hidden
    // column width of 0.
    EXPECT_EQ(fittedSettings(saved, kRoom), saved);
}

TEST(SettingsFit, SizesShrinkToTheScreenAndNegativesReadAsNotSaved) {
    // Field 22 read as 1000000 shrinks to the screen width over kNamesWidthShare. A width of
    // 1000000 becomes 1920. A height of -3 becomes 0, the low end for field 7. A column width of
    // -7 becomes -1, the "not saved" value.
    Settings hostile = parseSettingsLine(lineWith(22, "1000000"));
    hostile.windowWidth = 1000000;
    hostile.windowHeight = -3;
    hostile.libraryColumnWidths[0] = -7; // the hidden path column
    const Settings fitted = fittedSettings(hostile, kRoom);
    EXPECT_EQ(fitted.cueListNamesWidth, 1920 / kNamesWidthShare);
    EXPECT_EQ(fitted.windowWidth, 1920);
    EXPECT_EQ(fitted.windowHeight, 0);
    EXPECT_EQ(fitted.libraryColumnWidths[0], -1);
}

TEST(SettingsFit, AFontNameNoFontCouldHaveIsDropped) {
    Settings settings;
    // A name one character longer than kLongestFontName is emptied, not shortened.
    settings.listFontName = std::string(kLongestFontName + 1, 'x');
    EXPECT_EQ(fittedSettings(settings, kRoom).listFontName, "");
}

} // namespace
} // namespace corvala::context
