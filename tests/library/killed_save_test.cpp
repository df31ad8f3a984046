// A save killed at any moment: the list and the catalog on disk are each the old version or the
// new one, never a mix, and what a killed save leaves beside them is cleared at the next start.

#include "library/LibraryModel.h"
#include "support/Fixtures.h"
#include "text/ListFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace corvala::library;
using corvala::testing::TempDir;

// Two versions of one list that differ in every line, large enough that a save takes a while.
LibraryList version(const std::string& title) {
    LibraryList list{"Mix", ListKind::Library, "", {}};
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        list.entries.push_back({"/music/" + n + ".mp3", title + " " + n, "Artist", "Album", "1999",
                                "Rock", "", "00:03.000", "128.0"});
    }
    return list;
}

std::vector<std::string> titles(const LibraryList& list) {
    std::vector<std::string> result;
    for (const auto& entry : list.entries)
        result.push_back(entry.title);
    return result;
}

TEST(KilledSave, LeavesTheOldOrTheNewFileAndNothingALaterStartTripsOver) {
    TempDir dir;
    const fs::path folder = dir.path() / "list";
    ListCatalog catalog;
    catalog.entries.push_back({"Mix", ".ldj", "", "", ""});
    LibraryList old = version("Old");
    ASSERT_TRUE(saveList(folder, old, catalog, 1).ok);
    const auto oldTitles = titles(version("Old")), newTitles = titles(version("New"));

    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    constexpr int kRounds = 40;
    int killedMidSave = 0;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ListCatalog own = catalog;
            for (int i = 0;; ++i) {
                LibraryList list = version(i % 2 == 0 ? "New" : "Old");
                saveList(folder, list, own, 1);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        ListCatalog read;
        ASSERT_TRUE(readCatalog(folder, read).ok) << "round " << round;
        ASSERT_EQ(read.entries.size(), 1u) << "round " << round;
        LibraryList reopened;
        ASSERT_EQ(openList(folder, read, 1, reopened).outcome, OpenOutcome::Opened);
        const auto got = titles(reopened);
        EXPECT_TRUE(got == oldTitles || got == newTitles) << "round " << round << ": a mixed list";
        for (const auto& item : fs::directory_iterator(folder))
            killedMidSave +=
                item.path().filename().string().ends_with(corvala::text::kTemporarySuffix);
    }
    // Some kills must have landed inside a save, or the test proved nothing.
    EXPECT_GT(killedMidSave, 0);

    corvala::text::removeUnfinishedWrites(folder.string());
    std::vector<std::string> left;
    for (const auto& item : fs::directory_iterator(folder))
        left.push_back(item.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Mix.ldj", kCatalogFileName}));
}

} // namespace
