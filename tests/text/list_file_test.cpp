// The list line format and the one way files are written: what a written field reads back as,
// and that a save replaces a file whole or not at all.

#include "support/Fixtures.h"
#include "text/ListFile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace corvala::text;
using corvala::testing::readFile;
using corvala::testing::TempDir;
using corvala::testing::writeFile;

// Lists every entry of the folder by name, sorted so the comparisons below do not depend on the
// directory iterator's order; the save tests use it to show no temporary file is left beside the
// target.
std::vector<std::string> folderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ListLine, EveryWrittenFieldReadsBackAsWrittenWhateverItHeld) {
    struct Case {
        std::string value;
        std::string written; // what the field holds once written
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a;b", "a,b"},
        {";;;", ",,,"},
        {"line\r\nbreak", "line  break"},
        {"tab\there", "tab here"},
        {"  padded  ", "padded"},
        {"\n;\n", ","},
        {std::string("nul\0byte", 8), "nul byte"},
        {"caf\xe9 \xff\xfe", "caf\xe9 \xff\xfe"},
        {"000.0", "000.0"},
        {"", ""},
    };
    std::vector<std::string> values;
    for (const auto& c : cases) {
        EXPECT_EQ(cleanField(c.value), c.written) << c.value;
        // Each written form must come back unchanged when cleaned again, so "a,b" stays "a,b" and
        // "padded" stays "padded".
        EXPECT_EQ(cleanField(c.written), c.written) << "cleaning twice changes " << c.value;
        // The separator check must be true exactly when fieldSafe would change the value: "a;b"
        // holds one, "plain" does not.
        EXPECT_EQ(holdsSeparator(c.value), c.value != fieldSafe(c.value)) << c.value;
        values.push_back(cleanField(c.value));
    }
    // The joined line ends in CRLF, which is cut off before splitting so fields sees only the
    // values, asked for as many as were written.
    std::string line = joinLine(values);
    ASSERT_TRUE(line.ends_with("\r\n"));
    line.resize(line.size() - 2);
    EXPECT_EQ(fields(line, static_cast<int>(values.size())), values);
}

class AtomicWrite : public ::testing::Test {
  protected:
    TempDir dir;
    fs::path file = dir.path() / "Mix.ldj";
};

TEST_F(AtomicWrite, ReplacesTheWholeFileKeepsItsModeAndLeavesNothingBeside) {
    writeFile(file, "old content that is longer than the new one");
    // This mode has no read bit for others, so the check after the save shows the replacement kept
    // the old file's mode.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file.string(), "new", &error)) << error;
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Only the target's name remains, so the save left no temporary file in the folder.
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"Mix.ldj"});

    const fs::path fresh = dir.path() / "fresh.ldj";
    // No error string is passed here, and the save must still succeed.
    ASSERT_TRUE(writeFileAtomically(fresh.string(), "x"));
    EXPECT_NE(fs::status(fresh).permissions() & fs::perms::others_read, fs::perms::none)
        << "a new file gets the usual mode, not the temporary file's private one";
}

TEST_F(AtomicWrite, AFailureSaysWhyAndLeavesTheOldFile) {
    std::string error;
    // The target's folder does not exist, so the save must fail and give a reason.
    EXPECT_FALSE(writeFileAtomically((dir.path() / "missing" / "a.ldj").string(), "x", &error));
    EXPECT_FALSE(error.empty());

    writeFile(file, "old");
    // A non-empty folder under the target's name cannot be replaced by a file; the checks after
    // show Mix.ldj untouched and nothing new beside the two.
    fs::create_directory(dir.path() / "blocked.ldj");
    writeFile(dir.path() / "blocked.ldj" / "inside", "keeps the folder from being replaced");
    error.clear();
    EXPECT_FALSE(writeFileAtomically((dir.path() / "blocked.ldj").string(), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"Mix.ldj", "blocked.ldj"}));
}

TEST_F(AtomicWrite, UnfinishedWritesAreClearedAndNothingElse) {
    // The two names made of a leading dot, a file name, a tag and ".part" are removed; ".part",
    // "notes.part", ".hidden" and Mix.ldj must survive.
    for (const char* name : {"Mix.ldj", ".Mix.ldj.a1B2c3.part", ".corvala.ini.zzzzzz.part", ".part",
                             "notes.part", ".hidden"})
        writeFile(dir.path() / name, "x");
    removeUnfinishedWrites(dir.path().string());
    EXPECT_EQ(folderNames(dir.path()),
              (std::vector<std::string>{".hidden", ".part", "Mix.ldj", "notes.part"}));
    removeUnfinishedWrites((dir.path() / "missing").string()); // no folder: nothing happens
}

} // namespace
