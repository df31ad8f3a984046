// The library with big lists: opening, saving and searching a list of 100 000 songs, and
// adding a folder of generated MP3 files the way the add timer does (one file per step, BPM
// detection off). The lists and the folder are written once per run.

#include "audio/AudioEngine.h"
#include "library/FolderScan.h"
#include "library/LibraryAdder.h"
#include "library/LibraryModel.h"
#include "library/LibrarySearch.h"
#include "support/Fixtures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace corvala::library;
using corvala::testing::FixtureFormat;
using corvala::testing::TempDir;

constexpr int kSongs = 100000;
constexpr int kFolderFiles = 200;

LibraryEntry songNumber(int i) {
    const std::string n = std::to_string(i);
    return {"/home/dj/music/Artist " + std::to_string(i % 700) + "/Album " +
                std::to_string(i % 90) + "/track " + n + ".mp3",
            "Title of song " + n,
            "Artist " + std::to_string(i % 700),
            "Album " + std::to_string(i % 90),
            std::to_string(1970 + i % 50),
            i % 3 == 0 ? "House" : "Techno",
            "a comment of thirty characters",
            "03:" + std::to_string(10 + i % 50) + ".250",
            "128.0"};
}

// One catalog with the big list "Big" at row 1, saved under a fresh data folder.
struct BigLibrary {
    TempDir dir;
    fs::path folder = dir.path() / "list";
    ListCatalog catalog;
    LibraryList list{"Big", ListKind::Library, "", {}};

    BigLibrary() {
        list.entries.reserve(kSongs);
        for (int i = 0; i < kSongs; ++i)
            list.entries.push_back(songNumber(i));
        catalog.entries.push_back({"Big", ".ldj", std::to_string(kSongs), "19000000", ""});
        saveList(folder, list, catalog, 1);
    }
};

BigLibrary& bigLibrary() {
    static BigLibrary library;
    return library;
}

void BM_Open100k(benchmark::State& state) {
    BigLibrary& library = bigLibrary();
    for (auto _ : state) {
        LibraryList opened;
        openList(library.folder, library.catalog, 1, opened);
        benchmark::DoNotOptimize(opened.entries.data());
    }
    state.counters["entries"] = kSongs;
}
BENCHMARK(BM_Open100k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Save100k(benchmark::State& state) {
    BigLibrary& library = bigLibrary();
    for (auto _ : state)
        saveList(library.folder, library.list, library.catalog, 1);
    state.counters["entries"] = kSongs;
}
BENCHMARK(BM_Save100k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// "album 7" matches about one song in ninety, in the folder names and the album field.
void BM_Search100k(benchmark::State& state) {
    BigLibrary& library = bigLibrary();
    std::size_t found = 0;
    for (auto _ : state) {
        ListCatalog catalog = library.catalog;
        LibraryList result{"Big", ListKind::Library, "", {}};
        found = searchLibrary(library.folder, catalog, 1, result, "album 7", false).found;
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_Search100k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Half-second MP3 files, as many as a big album folder holds.
struct Mp3Folder {
    TempDir dir;
    std::string music = (dir.path() / "music").string();

    Mp3Folder() {
        fs::create_directories(music);
        TempDir scratch;
        const std::string one =
            corvala::testing::writeSine(scratch, "one.mp3", FixtureFormat::Mp3, 44100, 2, 22050);
        for (int i = 0; i < kFolderFiles; ++i)
            fs::copy_file(one, music + "/song " + std::to_string(1000 + i) + ".mp3");
    }
};

void BM_AddFolder(benchmark::State& state) {
    static Mp3Folder mp3s;
    corvala::audio::AudioEngine engine{{.manualClock = true}};
    std::size_t added = 0;
    for (auto _ : state) {
        TempDir data;
        LibraryList list;
        ListCatalog catalog;
        int row = 0;
        AdderState adder;
        adder.folder = mp3s.music;
        adder.listName = "Folder";
        adder.items = listFolderItems(adder.folder);
        adder.list = &list;
        beginRun(adder, false);
        startFolderRun(adder, catalog, row);
        while (!addNextFile(adder, engine).finished) {
        }
        finishFolderRun(adder, data.path() / "list", catalog, row);
        added += list.entries.size();
    }
    state.counters["files_per_second"] =
        benchmark::Counter(static_cast<double>(added), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AddFolder)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
