// Copying into the cue list: a selection of N library songs dropped into the middle of a cue
// list of N entries, and "all>cue" of the same N songs, for N from 1 000 to 100 000. The time
// per copied entry (counter ns_per_entry) stays flat when a copy is linear in the list's size.

#include "cue/CueEdits.h"
#include "support/Fixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace corvala;
using corvala::testing::TempDir;

// Every song names the same real file: a drop checks that each file exists.
library::LibraryEntry songNumber(const std::string& path, int i) {
    const std::string n = std::to_string(i);
    return {path,
            "Title of song " + n,
            "Artist " + std::to_string(i % 700),
            "Album " + n,
            "1999",
            "House",
            "a comment",
            "03:41.250",
            "128.0"};
}

struct CueFixture {
    TempDir dir;
    fs::path folder = dir.path() / "list";
    cue::CueCatalog catalog{cue::kCueCatalogHeader, {"Big"}};
    library::LibraryList library{"Big", library::ListKind::Library, "", {}};
    cue::CueList existing{"Big", "", {}};

    explicit CueFixture(int songs) {
        const std::string file = (dir.path() / "song.mp3").string();
        corvala::testing::writeFile(file, "x");
        for (int i = 0; i < songs; ++i) {
            library.entries.push_back(songNumber(file, i));
            existing.entries.push_back(cue::cueEntryFrom(songNumber(file, songs + i), "Big"));
        }
    }
};

template <typename Copy> void copyBench(benchmark::State& state, Copy copy) {
    const int songs = static_cast<int>(state.range(0));
    CueFixture fixture(songs);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cue::CueList list = fixture.existing;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        copy(fixture, list, songs);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(list.entries.data());
    }
    state.counters["ns_per_entry"] = seconds * 1e9 / double(state.iterations()) / songs;
}

// A drop after the middle entry, as a Shift-drag of a whole selection makes it.
void BM_DropSelection(benchmark::State& state) {
    copyBench(state, [](CueFixture& f, cue::CueList& list, int songs) {
        cue::copyToCue({f.folder, f.catalog, 1}, list, {f.library.entries, "Big", songs / 2, 1});
    });
}
BENCHMARK(BM_DropSelection)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_AllToCue(benchmark::State& state) {
    copyBench(state, [](CueFixture& f, cue::CueList& list, int songs) {
        cue::copyAllToCue({f.folder, f.catalog, 1}, list, f.library, songs / 2);
    });
}
BENCHMARK(BM_AllToCue)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
