// The settings file while the program runs: a change reaches it a second later without a clean
// exit, what did not change is not written again, and a write that failed is tried again.

#include "context/Clock.h"
#include "context/Settings.h"
#include "context/SettingsAutosave.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace corvala::context {
namespace {

namespace fs = std::filesystem;
using corvala::testing::TempDir;

// Every write renames a new file into place, so a file not written keeps its inode.
ino_t inodeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

class SettingsAutosaveTest : public ::testing::Test {
  protected:
    // The program as the file last saw it: what a start would read back after a crash now.
    Settings afterCrash() const { return readSettings(path); }

    TempDir dir;
    std::string path = (dir.path() / "list" / "corvala.ini").string();
    VirtualClock clock;
    Settings live; // what the program shows
    int gathered = 0;
    SettingsAutosave autosave{clock, path, [this] {
                                  ++gathered;
                                  return live;
                              }};
};

TEST_F(SettingsAutosaveTest, ChangesReachTheFileWithinASecondWithoutAnExit) {
    live.view = 1;
    ASSERT_TRUE(writeSettings(path, live));
    const ino_t written = inodeOf(path);
    autosave.start(live);
    clock.advance(5 * SettingsAutosave::kCheckMs);
    EXPECT_EQ(gathered, 5);
    EXPECT_EQ(inodeOf(path), written) << "nothing changed, nothing written";

    struct Change {
        const char* what;
        void (*apply)(Settings&);
    };
    const Change changes[] = {{"a cue row", [](Settings& s) { s.cueRow = 7; }},
                              {"a column width", [](Settings& s) { s.cueColumnWidths[3] = 140; }},
                              {"the font", [](Settings& s) { s.listFontName = "DejaVu Sans"; }},
                              {"the view and the window", [](Settings& s) {
                                   s.view = 3;
                                   s.windowWidth = 1280;
                               }}};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(live);
        EXPECT_NE(afterCrash(), live);
        clock.advance(SettingsAutosave::kCheckMs);
        EXPECT_EQ(afterCrash(), live);
    }
    autosave.stop();
    live.cueRow = 9;
    clock.advance(5 * SettingsAutosave::kCheckMs);
    EXPECT_EQ(afterCrash().cueRow, 7) << "stopped: shut-down writes the last values itself";
}

TEST_F(SettingsAutosaveTest, AFailedWriteIsTriedAgain) {
    corvala::testing::writeFile(dir.path() / "list", "a file where the folder should be");
    autosave.start(live);
    live.cueRow = 4;
    clock.advance(SettingsAutosave::kCheckMs);
    EXPECT_FALSE(fs::exists(path));
    fs::remove(dir.path() / "list");
    clock.advance(SettingsAutosave::kCheckMs);
    EXPECT_EQ(afterCrash().cueRow, 4);
}

} // namespace
} // namespace corvala::context
