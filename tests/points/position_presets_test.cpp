// Position presets: what each line of positions.pdj gives, what a save writes byte for byte and
// gives back to either deck, what survives a damaged or unreadable file, and the boxes' texts.

#include "points/PositionPresets.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace corvala::points;
using corvala::testing::readFile;
using corvala::testing::TempDir;
using corvala::testing::writeFile;

// The four point groups in saving order (cue, mix, loop begin, loop end), each mm:ss.mmm closed by
// ";". kFields holds the same times split into minute, second and millisecond texts.
constexpr const char* kPoints = "00:12.500;03:40.000;01:00.000;01:08.250;";
const PointFields kFields = {
    {{"00", "12", "500"}, {"03", "40", "000"}, {"01", "00", "000"}, {"01", "08", "250"}}};

// Ends every line, the last one included, with CRLF, as the preset file is written.
std::string linesOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// Each test gets a fresh temporary folder. The list folder under it does not exist until a save
// makes it, and presets is the in-memory list that the functions read and update.
class PresetFile : public ::testing::Test {
  protected:
    TempDir dir;
    fs::path folder = dir.path() / "list";
    fs::path file = folder / "positions.pdj";
    std::vector<PositionPreset> presets;
};

TEST(PresetLines, EachLineGivesOnePresetOrNothing) {
    // A name of 1 MiB is kept whole.
    const std::string longName(1 << 20, 'n');
    // Bytes that are not UTF-8 pass through unchanged in the path and the name.
    const std::string nonUtf8 = "/m/caf\xe9/\xff\xfe.mp3";
    struct Case {
        std::string line;
        std::optional<PositionPreset> expected;
    };
    // The cases show that the path and the name are trimmed, groups past the fourth are dropped,
    // groups are kept as text without their times being checked, and an empty name is allowed.
    const std::vector<Case> cases = {
        {std::string("/m/t.mp3;Intro;") + kPoints, PositionPreset{"/m/t.mp3", "Intro", kPoints}},
        {std::string("  /m/t.mp3 ;  Intro  ; ") + kPoints,
         PositionPreset{"/m/t.mp3", "Intro", kPoints}},
        {std::string("/m/t.mp3;Extra;") + kPoints + "more;groups;",
         PositionPreset{"/m/t.mp3", "Extra", kPoints}},
        {"/m/t.mp3;Odd;1:2.3;xx;;99:99.9999;",
         PositionPreset{"/m/t.mp3", "Odd", "1:2.3;xx;;99:99.9999;"}},
        {std::string("/m/t.mp3;;") + kPoints, PositionPreset{"/m/t.mp3", "", kPoints}},
        // A ";" in a path cannot be told from the separator: the fields shift.
        {std::string("/m/semi;colon.mp3;Name;") + kPoints,
         PositionPreset{"/m/semi", "colon.mp3", "Name;00:12.500;03:40.000;01:00.000;"}},
        // Hostile values stay text: control characters become spaces, nothing else changes.
        {std::string("/m/cr\r.mp3;a\tb;") + kPoints, PositionPreset{"/m/cr .mp3", "a b", kPoints}},
        {std::string("/m/nul.mp3;a") + '\0' + "b;" + kPoints,
         PositionPreset{"/m/nul.mp3", "a b", kPoints}},
        {std::string("/etc/passwd;../../escape;") + kPoints,
         PositionPreset{"/etc/passwd", "../../escape", kPoints}},
        {nonUtf8 + ";\xe9t\xe9;" + kPoints, PositionPreset{nonUtf8, "\xe9t\xe9", kPoints}},
        {"/m/long.mp3;" + longName + ";" + kPoints,
         PositionPreset{"/m/long.mp3", longName, kPoints}},
        // Malformed: nothing to key the preset on, or not the four groups a recall needs.
        {"", std::nullopt},
        {"   \t ", std::nullopt},
        {"no separator at all", std::nullopt},
        {std::string(";Pathless;") + kPoints, std::nullopt},
        {std::string("   ;Blank path;") + kPoints, std::nullopt},
        {"/m/t.mp3;Few groups;00:01.000;00:02.000;00:03.000;", std::nullopt},
        {"/m/t.mp3;Open group;00:01.000;00:02.000;00:03.000;00:04.000", std::nullopt},
        {"/m/t.mp3;No points", std::nullopt},
    };
    // Among the malformed lines, "Open group" has four groups but its last has no closing ";", and
    // it is rejected like a line with only three groups.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 80));
        const auto preset = presetFromLine(c.line);
        EXPECT_EQ(preset, c.expected);
        if (preset) {
            // For every accepted case, lineOf must write a line that presetFromLine reads back to
            // the same preset.
            EXPECT_EQ(presetFromLine(lineOf(*preset)), preset) << "a written line reads back";
        }
    }
}

// pointFields gives four groups of three texts, empty where the text runs out. The cases show
// milliseconds cut to three digits (9999 gives 999), a group of 1:2.3 cut by position into "1:"
// and ".3" rather than split at its signs, and minutes of three or four digits taken up to the
// ":".
TEST(PresetLines, PointsGiveTheTimeEditsByPosition) {
    struct Case {
        std::string points;
        PointFields expected;
    };
    const std::vector<Case> cases = {
        {kPoints, kFields},
        {" 5:07.2  ;99:99.9999;1:2.3;;",
         {{{"5", "07", "2"}, {"99", "99", "999"}, {"1:", ".3", ""}, {"", "", ""}}}},
        {"00:01.000;", {{{"00", "01", "000"}, {"", "", ""}, {"", "", ""}, {"", "", ""}}}},
        // Points of a track of hours: the minutes run up to the ":".
        {"119:30.250;00:01.000;1000:00.001;;",
         {{{"119", "30", "250"}, {"00", "01", "000"}, {"1000", "00", "001"}, {"", "", ""}}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(pointFields(c.points), c.expected);
    }
    // pointsText joins the fields back into kPoints, and reading that text gives the fields again.
    EXPECT_EQ(pointsText(kFields), kPoints);
    EXPECT_EQ(pointFields(pointsText(kFields)), kFields);
}

// lineOf trims the path and the name, turns ";" into "," and a newline into a space, and fills the
// points out to four groups with empty ones, giving ";;;" after the two given groups.
TEST(PresetLines, WritingMakesEveryValueSafeForTheLine) {
    const PositionPreset preset{" /m/a;b.mp3 ", " x;y\nz ", "00:01.000;00:02.000;"};
    EXPECT_EQ(lineOf(preset), "/m/a,b.mp3;x,y z;00:01.000;00:02.000;;;\r\n");
    const PointFields hostile = {{{"0;1", "2\r", "3"}, {}, {}, {}}};
    // In point fields a ";" becomes "," and the carriage return does not appear; an empty group is
    // written as ":.;".
    EXPECT_EQ(pointsText(hostile), "0,1:2.3;:.;:.;:.;");
}

// The first proposal is Position 1, and after one save for the path it is Position 2; the saved
// name is trimmed. Reading the file into a fresh list stands for a restart and must give the same
// presets as the list the save updated.
TEST_F(PresetFile, SavedPointsComeBackOnEitherDeckAfterARestart) {
    EXPECT_EQ(proposedName(presets, "/m/t.mp3"), "Position 1");
    ASSERT_TRUE(savePreset(folder, presets, "/m/t.mp3", "  My cue ", kFields).ok);
    EXPECT_EQ(readFile(file), std::string("/m/t.mp3;My cue;") + kPoints + "\r\n");

    std::vector<PositionPreset> restarted;
    ASSERT_TRUE(readPresets(folder, restarted).ok);
    EXPECT_EQ(restarted, presets);
    const LoadBox box = loadBox(restarted, "/m/t.mp3");
    ASSERT_EQ(box.rows.size(), 1u);
    EXPECT_EQ(box.notice, "");
    EXPECT_EQ(box.rows[0].name, "My cue");
    EXPECT_EQ(pointFields(box.rows[0].points), kFields);
    EXPECT_EQ(proposedName(restarted, "/m/t.mp3"), "Position 2");
}

TEST_F(PresetFile, NamesAreKeptTwiceInSavingOrderAndOnlyForTheirExactFile) {
    const PointFields other = {{{"00", "00", "001"}, {}, {}, {}}};
    ASSERT_TRUE(savePreset(folder, presets, "/m/t.mp3", "Same", kFields).ok);
    ASSERT_TRUE(savePreset(folder, presets, "/m/other.mp3", "Same", kFields).ok);
    ASSERT_TRUE(savePreset(folder, presets, "/m/t.mp3", "Same", other).ok);
    ASSERT_TRUE(savePreset(folder, presets, "/m/t.mp3", "   ", kFields).ok);

    std::vector<PositionPreset> restarted;
    ASSERT_TRUE(readPresets(folder, restarted).ok);
    const auto rows = loadBox(restarted, "/m/t.mp3").rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].points, kPoints);
    EXPECT_EQ(rows[1].points, pointsText(other));
    EXPECT_EQ(rows[2].name, "Position 3") << "a blank name takes the proposed one";
    // Paths match exactly: both case and trailing text matter.
    EXPECT_TRUE(loadBox(restarted, "/m/T.mp3").rows.empty());
    EXPECT_TRUE(loadBox(restarted, "/m/t.mp3 2").rows.empty());
}

TEST_F(PresetFile, APathOrNameWithSeparatorsIsStoredSafeAndStillFound) {
    // The file stores the path with "," for ";" and the name with "," and a space, yet loadBox
    // with the original path still finds the row.
    ASSERT_TRUE(savePreset(folder, presets, "/m/a;b.mp3", "one;two\nthree", kFields).ok);
    EXPECT_EQ(readFile(file), std::string("/m/a,b.mp3;one,two three;") + kPoints + "\r\n");
    std::vector<PositionPreset> restarted;
    ASSERT_TRUE(readPresets(folder, restarted).ok);
    const auto rows = loadBox(restarted, "/m/a;b.mp3").rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "one,two three");
}

TEST_F(PresetFile, AGarbageFileLosesOnlyItsMalformedLines) {
    const std::string good1 = std::string("/m/a.mp3;First;") + kPoints;
    const std::string good2 = "/m/b.mp3;Second;1:2.3;xx;;99:99.9999;";
    // The malformed lines here are bytes with no separator, a blank line, a line of only
    // separators, a cut-short point and 5000 separators; good1 ends with a bare LF, and good2 has
    // no line end at all.
    writeFile(file, std::string("\xff\xfe garbage\r\n\r\n") + good1 + "\n;;;;;;;\r\n" +
                        "/m/a.mp3;cut short;00:0\r\n" + std::string(5000, ';') + "\r\n" + good2);
    ASSERT_TRUE(readPresets(folder, presets).ok);
    ASSERT_EQ(presets.size(), 2u);

    ASSERT_TRUE(savePreset(folder, presets, "/m/a.mp3", "Third", kFields).ok);
    // The save writes the whole list back, so the malformed lines are gone and every kept line now
    // ends with CRLF.
    EXPECT_EQ(readFile(file), linesOf({good1, good2, std::string("/m/a.mp3;Third;") + kPoints}));
    EXPECT_EQ(presets.size(), 3u);
}

TEST_F(PresetFile, ASaveKeepsWhatAnotherRunAddedMeanwhile) {
    // The list is read while the file is still missing, and then another run's line appears in the
    // file.
    ASSERT_TRUE(readPresets(folder, presets).ok);
    const std::string added = std::string("/m/a.mp3;Elsewhere;") + kPoints;
    writeFile(file, added + "\r\n");
    ASSERT_TRUE(savePreset(folder, presets, "/m/b.mp3", "Here", kFields).ok);
    // The save reads the file again before writing, so the other run's line is kept ahead of the
    // new one and joins the in-memory list.
    EXPECT_EQ(readFile(file), linesOf({added, std::string("/m/b.mp3;Here;") + kPoints}));
    EXPECT_EQ(presets.size(), 2u);
}

TEST_F(PresetFile, NothingIsWrittenWhenTheFileCannotBeReadOrNoTrackIsLoaded) {
    ASSERT_TRUE(readPresets(folder, presets).ok);
    EXPECT_TRUE(presets.empty()) << "a missing folder gives no presets and no error";
    // A path of only spaces means no track, so nothing is saved and the folder is not even made.
    EXPECT_FALSE(savePreset(folder, presets, "  ", "Name", kFields).ok);
    EXPECT_FALSE(fs::exists(folder));

    // A folder standing at the file's path makes reading fail; saving then fails too and leaves
    // that folder as it was.
    fs::create_directories(file); // opens, but cannot be read as a file
    EXPECT_FALSE(readPresets(folder, presets).ok);
    EXPECT_FALSE(savePreset(folder, presets, "/m/t.mp3", "Name", kFields).ok);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(presets.empty());
}

TEST_F(PresetFile, AFailedWriteLeavesTheListAsItWas) {
    // blocked is a plain file, so writing a list inside it fails.
    writeFile(dir.path() / "blocked", "a file where the list folder should be");
    const fs::path blocked = dir.path() / "blocked";
    presets = {{"/m/t.mp3", "Kept", kPoints}};
    EXPECT_FALSE(savePreset(blocked, presets, "/m/t.mp3", "New", kFields).ok);
    // The in-memory list changes only when the write succeeds.
    EXPECT_EQ(presets, (std::vector<PositionPreset>{{"/m/t.mp3", "Kept", kPoints}}));
}

// Path and name are only data in the file's lines: after a read, a save whose path and name look
// like paths, and a delete, the temporary folder holds only the list folder and its file.
TEST_F(PresetFile, NamesAndPathsFromTheFileNeverLeadAWriteElsewhere) {
    writeFile(file, std::string("/etc/passwd;../../escape;") + kPoints + "\r\n");
    ASSERT_TRUE(readPresets(folder, presets).ok);
    ASSERT_TRUE(savePreset(folder, presets, "../../x", "/tmp/y", kFields).ok);
    // presets.front() is the line read from the file, so only the saved line remains.
    ASSERT_TRUE(deletePreset(folder, presets, presets.front()).ok);
    std::vector<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(dir.path()))
        names.push_back(fs::relative(item.path(), dir.path()).string());
    EXPECT_EQ(names, (std::vector<std::string>{"list", "list/positions.pdj"}));
    EXPECT_EQ(readFile(file), std::string("../../x;/tmp/y;") + kPoints + "\r\n");
}

// Two of the four saves are equal in path, name and points. Deleting that row removes both, while
// the same name with other points or with another path stays.
TEST_F(PresetFile, DeleteRemovesEveryEqualPresetAndRewritesTheFile) {
    const PointFields other = {{{"00", "00", "001"}, {}, {}, {}}};
    ASSERT_TRUE(savePreset(folder, presets, "/m/t.mp3", "Twin", kFields).ok);
    ASSERT_TRUE(savePreset(folder, presets, "/m/t.mp3", "Twin", other).ok);
    ASSERT_TRUE(savePreset(folder, presets, "/m/u.mp3", "Twin", kFields).ok);
    ASSERT_TRUE(savePreset(folder, presets, "/m/t.mp3", "Twin", kFields).ok);

    const PositionPreset row = loadBox(presets, "/m/t.mp3").rows.front();
    ASSERT_TRUE(deletePreset(folder, presets, row).ok);
    const auto left =
        linesOf({"/m/t.mp3;Twin;" + pointsText(other), std::string("/m/u.mp3;Twin;") + kPoints});
    EXPECT_EQ(readFile(file), left);
    // presetsFileText of the remaining list is exactly the rewritten file.
    EXPECT_EQ(presetsFileText(presets), left);
}

// The fixed texts of the save and load boxes, and the three built texts for a track with no
// presets.
TEST(PresetTexts, TheBoxesSayWhatTheUserExpects) {
    const std::vector<std::pair<std::string, std::string>> texts = {
        {kPresetFileName, "positions.pdj"},
        {kPresetTitleRow, "Positions name"},
        {kNewNameLabel, "Name of new position :"},
        {kAddButton, "Add"},
        {kCancelButton, "Cancel"},
        {kDeleteButton, "Delete"},
        {kOkButton, "OK"},
        {proposedName({}, "/m/t.mp3"), "Position 1"},
        {loadBox({}, "/m/new file.mp3").notice, "No preset saved for /m/new file.mp3"},
        {deleteQuestion("Intro"), "Do you want to delete this preset Intro ?"},
    };
    for (const auto& [text, expected] : texts)
        EXPECT_EQ(text, expected);
}

} // namespace
