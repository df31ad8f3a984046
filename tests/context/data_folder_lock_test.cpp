// One program per data folder: a second one is refused with a clear reason, a lock left by a
// program that died is taken over.

#include "context/DataFolderLock.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace corvala::context {
namespace {

using testing::TempDir;

// The folder path does not exist yet inside the temporary directory, so a held lock also leaves it
// created as a directory.
TEST(DataFolderLock, ASecondProgramIsRefusedUntilTheFirstIsGone) {
    TempDir dir;
    const std::string root = (dir.path() / "Corvala_data").string();
    auto first = std::make_unique<DataFolderLock>(root);
    ASSERT_TRUE(first->held()) << first->refusal();
    EXPECT_TRUE(std::filesystem::is_directory(root));

    // While the first lock is alive, a second one on the same folder is refused, and its refusal
    // text names that exact folder path.
    const DataFolderLock second(root);
    EXPECT_FALSE(second.held());
    EXPECT_NE(second.refusal().find("The data folder " + root + " is in use by another Corvala"),
              std::string::npos)
        << second.refusal();

    // Destroying the first lock releases it, so a new lock on the same folder is held again.
    first.reset();
    EXPECT_TRUE(DataFolderLock(root).held());
}

TEST(DataFolderLock, TheLockOfAKilledProgramIsTakenOver) {
    TempDir dir;
    const std::string root = dir.path().string();
    // The child takes the lock and leaves through _exit, which skips destructors, so the lock file
    // stays behind as a program that died would leave it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock(root);
        _exit(lock.held() ? 0 : 1); // dies holding it: no destructor runs
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The leftover lock file is on disk, yet the next line's lock is still held: a stale file
    // alone does not refuse.
    ASSERT_TRUE(std::filesystem::exists(dir.path() / kLockFileName));

    const DataFolderLock lock(root);
    EXPECT_TRUE(lock.held()) << lock.refusal();
}

TEST(DataFolderLock, AFolderThatCannotHoldALockSaysSo) {
    TempDir dir;
    // A regular file where the folder should be makes locking impossible, and the refusal says
    // "cannot be locked" rather than "in use".
    testing::writeFile(dir.path() / "file", "not a folder");
    const DataFolderLock lock((dir.path() / "file").string());
    EXPECT_FALSE(lock.held());
    EXPECT_NE(lock.refusal().find("cannot be locked"), std::string::npos) << lock.refusal();
}

} // namespace
} // namespace corvala::context
