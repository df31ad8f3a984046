// The equaliser presets file: what a write gives back on reading, which lines a read keeps and
// why it skips the others, the built-in list, and adding and deleting rows from either deck.

#include "fx/EqPresets.h"

#include "program/PresetStartup.h"
#include "support/AppHarness.h"
#include "support/Fixtures.h"
#include "text/ListFile.h"

#include <gtest/gtest.h>

namespace corvala::fx {
namespace {

using testing::TempDir;

// Writing to a directory and reading it back must reproduce the list exactly, with no problems
// reported.
TEST(EqPresetFile, AWriteReadsBackTheSamePresetsWithTheTitleLineFirst) {
    TempDir dir;
    auto presets = builtInPresets();
    // The extra row reaches both ends of the 0 to 30 range, so a round trip keeps the extreme
    // positions.
    presets.push_back({"Mine", "0;1;2;3;4;5;6;7;8;9;10;20;28;29;30;"});
    ASSERT_TRUE(writeEqPresets(dir.path(), presets).ok);
    const std::string text = testing::readFile(dir.path() / "equaliz.edj");
    // The title line is 31 characters, so its CRLF sits at 31 and 32; searching from 32 skips it
    // and finds the CRLF that ends the Flat row, and the +2 keeps that CRLF in the compared text.
    EXPECT_EQ(
        text.substr(0, text.find("\r\n", 32) + 2),
        "Equalizer parameters;Parameters\r\nFlat;15;15;15;15;15;15;15;15;15;15;15;15;15;15;15;"
        "\r\n");
    std::vector<EqPreset> read;
    std::vector<std::string> problems;
    ASSERT_TRUE(readEqPresets(dir.path(), read, problems).ok);
    EXPECT_EQ(read, presets);
    EXPECT_TRUE(problems.empty());
}

// The "list" subdirectory is never created, so no file exists; the read still reports success and
// leaves the five built-in presets.
TEST(EqPresetFile, WithoutAFileTheBuiltInPresetsStand) {
    TempDir dir;
    std::vector<EqPreset> read;
    std::vector<std::string> problems;
    ASSERT_TRUE(readEqPresets(dir.path() / "list", read, problems).ok);
    std::vector<std::string> names;
    for (const auto& p : read)
        names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Flat", "Loudness", "Bass Boost", "Treble Boost",
                                               "Medium Boost"}));
}

// A bad line costs that line alone, with a message naming it; the lines around it are kept.
TEST(EqPresetFile, BadLinesAreSkippedOneByOneAndNamed) {
    struct Case {
        const char* line;
        bool kept;
    };
    const Case cases[] = {
        {"Good;15;15;15;15;15;15;15;15;15;15;15;15;15;15;15;", true},
        {"  Spaced  ; 1;2 ;3;4;5;6;7;8;9;10;11;12;13;14;15", true}, // trimmed, last ";" missing
        {"Truncated;15;15;15;15;15;15;", false},
        {"Letters;15;15;x;15;15;15;15;15;15;15;15;15;15;15;15;", false},
        {"Too deep;15;15;15;15;15;15;15;15;15;15;15;15;15;15;31;", false},
        {"Negative;-1;15;15;15;15;15;15;15;15;15;15;15;15;15;15;", false},
        {";15;15;15;15;15;15;15;15;15;15;15;15;15;15;15;", false}, // no name
        {"No separator at all", false},
        {"", true}, // blank lines are passed over quietly
    };
    std::vector<std::string> lines{"Equalizer parameters;Parameters"};
    std::size_t expectedPresets = 0, expectedProblems = 0;
    for (const Case& c : cases) {
        lines.push_back(c.line);
        // A blank line counts as kept yet adds no preset, so the expected counts are two presets
        // and six problems.
        if (c.kept && *c.line) ++expectedPresets;
        if (!c.kept) ++expectedProblems;
    }
    const EqPresetsRead read = eqPresetsFromLines(lines);
    ASSERT_EQ(read.presets.size(), expectedPresets);
    // The spaced row comes back with its name and numbers trimmed and the trailing ";" added.
    EXPECT_EQ(read.presets[1], (EqPreset{"Spaced", "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;"}));
    ASSERT_EQ(read.problems.size(), expectedProblems);
    EXPECT_EQ(read.problems[0], "Line 4 of equaliz.edj was skipped: it does not hold 15 band "
                                "positions from 0 to 30.");
    EXPECT_NE(read.problems.back().find("Line 9 "), std::string::npos);
}

TEST(EqPresetFile, AddKeepsEveryRowAndMakesTypedNamesSafe) {
    TempDir dir;
    std::vector<EqPreset> presets = builtInPresets();
    DeckFx deck2;
    deck2.bandPosition[0] = 3;
    EXPECT_EQ(proposedEqName(presets), "Preset 5");
    // The typed name is trimmed, its ";" becomes "," and CR and LF each become a space, giving
    // "A,B  C"; the name made only of spaces is replaced by "Preset 6".
    ASSERT_TRUE(addPreset(dir.path(), presets, deck2, " A;B\r\nC ").ok);
    ASSERT_TRUE(addPreset(dir.path(), presets, deck2, "   ").ok);
    EXPECT_EQ(presets[5].name, "A,B  C");
    // The values come from deck2's band positions, where only band 0 was moved, to 3.
    EXPECT_EQ(presets[5].values, "3;15;15;15;15;15;15;15;15;15;15;15;15;15;15;");
    EXPECT_EQ(presets[6].name, "Preset 6");
    std::vector<std::string> lines;
    ASSERT_TRUE(text::readLines((dir.path() / "equaliz.edj").string(), lines));
    // The file has the title line, the five built-in presets and the two that were added.
    EXPECT_EQ(lines.size(), 8u); // the title and seven presets
    std::vector<EqPreset> read;
    std::vector<std::string> problems;
    readEqPresets(dir.path(), read, problems);
    EXPECT_EQ(read, presets);

    EXPECT_EQ(deleteEqQuestion("Loudness"), "Do you want to delete this preset Loudness ?");
    // Deleting index 1 removes Loudness, so Bass Boost moves up to index 1; index 99 is out of
    // range and the call fails.
    ASSERT_TRUE(deletePreset(dir.path(), presets, 1).ok);
    EXPECT_FALSE(deletePreset(dir.path(), presets, 99).ok);
    readEqPresets(dir.path(), read, problems);
    EXPECT_EQ(read, presets);
    EXPECT_EQ(read[1].name, "Bass Boost");
}

TEST(EqPresetFile, StartUpReadsTheFileAndSaysWhichLinesItSkipped) {
    testing::AppHarness h;
    // The context starts with the built-in list before the file is read.
    EXPECT_EQ(h.context.effects.presets, builtInPresets()); // before the file is read
    testing::writeFile(h.dir.path() / "list" / "equaliz.edj",
                       "Equalizer parameters;Parameters\r\nMine;1;2;3;4;5;6;7;8;9;10;11;12;13;14;"
                       "15;\r\nBroken;1;2;\r\n");
    program::loadEqualiserPresets(h.context);
    ASSERT_EQ(h.context.effects.presets.size(), 1u);
    EXPECT_EQ(h.context.effects.presets[0].name, "Mine");
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0], "Line 3 of equaliz.edj was skipped: it does not hold 15 band "
                             "positions from 0 to 30.");
}

} // namespace
} // namespace corvala::fx
