// The reversed copy against what it cannot avoid, in the same run: `reverse_vs_decode` is the
// whole track's reversed copy over a plain decode of the same file (1.0: reversing and writing
// cost nothing beyond decoding). The files are five minutes of 44.1 kHz stereo noise under a
// tone, written once per run as MP3 and Ogg.

#include "JobTiming.h"
#include "audio/AudioEngine.h"
#include "support/Fixtures.h"
#include "vinyl/ReverseCopy.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fx = corvala::testing;
using namespace corvala;
using timing::decodeWhole;
using timing::timed;

// A 440 Hz tone.
double tone(std::int64_t frame) {
    return 0.4 * std::sin(2 * M_PI * 440 * double(frame) / timing::kSongRate);
}

struct Bench {
    fx::TempDir dir;
    std::map<std::string, std::string> songs;
    audio::AudioEngine engine{audio::EngineOptions{.manualClock = true}};
    std::map<std::string, double> decodeSeconds;

    Bench() { songs = timing::writeSongs(dir, tone); }
};

Bench& bench() {
    static Bench instance;
    return instance;
}

void BM_Decode(benchmark::State& state, const std::string& kind) {
    auto& engine = bench().engine;
    const std::string& path = bench().songs.at(kind);
    bench().decodeSeconds[kind] = timed(state, [&] { decodeWhole(engine, path, 1 << 20); });
}

void BM_ReversedCopy(benchmark::State& state, const std::string& kind) {
    const std::atomic<bool> never{false};
    std::atomic<int> percent{0};
    const vinyl::ReverseRequest request{bench().songs.at(kind), bench().dir.file("reverse.wav"),
                                        false};
    const double seconds = timed(state, [&] {
        if (!vinyl::writeReversedCopy(bench().engine, request, never, percent).ok)
            throw std::runtime_error("the reversed copy was not written");
    });
    const auto decode = bench().decodeSeconds.find(kind);
    if (decode != bench().decodeSeconds.end() && decode->second > 0)
        state.counters["reverse_vs_decode"] = seconds / decode->second;
}

} // namespace

// The reference runs right before the job it measures, so both see the machine alike.
#define CORVALA_VINYL_BENCH(function, kind)                                                        \
    BENCHMARK_CAPTURE(function, kind, #kind)                                                       \
        ->Iterations(3)                                                                            \
        ->UseRealTime()                                                                            \
        ->Unit(benchmark::kMillisecond)
CORVALA_VINYL_BENCH(BM_Decode, mp3);
CORVALA_VINYL_BENCH(BM_ReversedCopy, mp3);
CORVALA_VINYL_BENCH(BM_Decode, ogg);
CORVALA_VINYL_BENCH(BM_ReversedCopy, ogg);

BENCHMARK_MAIN();
