// The store of analyses: a file is analysed once, a changed file again; the store survives the
// program; a damaged store is put aside, not deleted; a store that cannot be written costs
// nothing but the memory of it.

#include "analysis/AnalysisCache.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace corvala;
using namespace corvala::analysis;
using namespace corvala::testing;

namespace {

TrackAnalysis sample() {
    TrackAnalysis track;
    track.bpm = 126.04;
    track.firstBeatS = 0.318;
    track.key = 21; // A minor
    track.lufs = -8.7;
    track.durationS = 241.5;
    track.audibleEndS = 236.25;
    return track;
}

struct Store {
    TempDir dir;
    std::string db = dir.file("list/analysis.db");
    std::string song = writeSine(dir, "song.wav", FixtureFormat::Wav16, 44100, 2, 4410);
};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

TEST(AnalysisCache, KeepsAnAnalysisForTheFileAsItWas) {
    Store store;
    {
        AnalysisCache cache(store.db);
        EXPECT_FALSE(cache.find(store.song));
        ASSERT_TRUE(cache.store(store.song, *stampOf(store.song), sample()));
        EXPECT_EQ(cache.find(store.song), sample());
    }
    // Another run of the program reads it back.
    AnalysisCache again(store.db);
    EXPECT_EQ(again.find(store.song), sample());
    EXPECT_FALSE(again.find(store.dir.file("other.wav")));
}

TEST(AnalysisCache, AChangedFileIsNotTakenForTheOldOne) {
    Store store;
    AnalysisCache cache(store.db);
    ASSERT_TRUE(cache.store(store.song, *stampOf(store.song), sample()));
    // The same size, a new modification time (a re-encode, a tag edit written in place).
    std::filesystem::last_write_time(store.song, std::filesystem::last_write_time(store.song) +
                                                     std::chrono::seconds(5));
    EXPECT_FALSE(cache.find(store.song));
    // A new size.
    writeSine(store.dir, "song.wav", FixtureFormat::Wav16, 44100, 2, 8820);
    EXPECT_FALSE(cache.find(store.song));
    // A stamp taken before the file changed does not vouch for the file as it is now.
    const FileStamp stale{1, 1};
    ASSERT_TRUE(cache.store(store.song, stale, sample()));
    EXPECT_FALSE(cache.find(store.song));
    ASSERT_TRUE(cache.store(store.song, *stampOf(store.song), sample()));
    EXPECT_TRUE(cache.find(store.song));
}

TEST(AnalysisCache, RowsOfAnOlderAnalysisAreAnalysedAgain) {
    Store store;
    {
        AnalysisCache cache(store.db);
        ASSERT_TRUE(cache.store(store.song, *stampOf(store.song), sample()));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.db.c_str(), &db), SQLITE_OK);
    const std::string older = "UPDATE track_analysis SET version = " + std::to_string(kAnalysisVersion - 1);
    EXPECT_EQ(sqlite3_exec(db, older.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    AnalysisCache cache(store.db);
    EXPECT_FALSE(cache.find(store.song));
}

TEST(AnalysisCache, ADamagedStoreIsPutAsideAndANewOneBegun) {
    Store store;
    std::filesystem::create_directories(store.dir.file("list"));
    const std::string junk(5000, 'x');
    std::ofstream(store.db, std::ios::binary) << junk;
    AnalysisCache cache(store.db);
    EXPECT_TRUE(cache.store(store.song, *stampOf(store.song), sample()));
    EXPECT_EQ(cache.find(store.song), sample());
    EXPECT_EQ(contents(store.db + ".unreadable"), junk);
}

TEST(AnalysisCache, AStoreThatCannotBeWrittenOnlyForgets) {
    Store store;
    // Its folder cannot be made: a file stands where it would be (root ignores permissions).
    std::ofstream(store.dir.file("list")) << "a file, not a folder";
    AnalysisCache cache(store.db);
    EXPECT_FALSE(cache.store(store.song, *stampOf(store.song), sample()));
    EXPECT_FALSE(cache.find(store.song));
    EXPECT_FALSE(stampOf(store.dir.file("missing.wav")));
}

TEST(AnalysisCache, ThreadsShareOneStore) {
    Store store;
    AnalysisCache cache(store.db);
    std::vector<std::string> songs;
    for (int i = 0; i < 8; ++i)
        songs.push_back(writeSine(store.dir, "song" + std::to_string(i) + ".wav",
                                  FixtureFormat::Wav16, 44100, 1, 441 * (i + 1)));
    std::vector<std::thread> writers;
    for (const auto& song : songs)
        writers.emplace_back([&cache, song] {
            TrackAnalysis track = sample();
            track.durationS = double(song.size());
            cache.store(song, *stampOf(song), track);
        });
    for (auto& writer : writers) writer.join();
    for (const auto& song : songs) {
        const auto found = cache.find(song);
        ASSERT_TRUE(found) << song;
        EXPECT_EQ(found->durationS, double(song.size()));
    }
}
