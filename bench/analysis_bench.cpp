// The cost of analysing a whole track (tempo, beat grid, key, loudness, audible end) against a
// plain decode of it through the same decoder: counter analyse_vs_decode, for MP3 and Ogg. The
// files are three minutes of mastered-level music, written once per run. Both run on the calling
// thread, so each is timed by that thread's processor time (steadier than wall time on a shared
// machine), five times each, interleaved; the fastest run of each is compared.

#include "analysis/AnalyseTrack.h"
#include "audio/Source.h"
#include "support/Fixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fx = corvala::testing;
using namespace corvala;

constexpr int kRate = 44100;
constexpr std::int64_t kFrames = 3 * 60 * kRate;
constexpr int kRuns = 5;

struct BenchFiles {
    fx::TempDir dir;
    std::string mp3 = dir.file("three-minutes.mp3");
    std::string ogg = dir.file("three-minutes.ogg");

    BenchFiles() {
        const auto samples = fx::music(kRate, kFrames);
        if (!fx::writeMp3AtBitrate(mp3, 192, kRate, 2, samples) ||
            !fx::writeAudio(ogg, fx::FixtureFormat::Ogg, kRate, 2, samples))
            throw std::runtime_error("libsndfile could not write the bench files");
    }
};

const BenchFiles& files() {
    static const BenchFiles instance;
    return instance;
}

void plainDecode(const std::string& path) {
    audio::EngineError error = audio::EngineError::Ok;
    auto source = audio::openFileSource(path, error);
    if (!source) throw std::runtime_error("cannot decode " + path);
    std::vector<float> block(4096 * std::size_t(source->channels()));
    while (source->read(block.data(), 4096) > 0) benchmark::DoNotOptimize(block.data());
}

void analyse(const std::string& path) {
    std::string error;
    const auto track = analysis::analyseTrack(path, error);
    if (!track) throw std::runtime_error("cannot analyse " + path + ": " + error);
    benchmark::DoNotOptimize(track->bpm);
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

template <typename Job> double seconds(Job job) {
    const double start = threadSeconds();
    job();
    return threadSeconds() - start;
}

void analyseVsDecode(benchmark::State& state, const std::string& path) {
    double decodeS = std::numeric_limits<double>::max(), analyseS = decodeS;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            decodeS = std::min(decodeS, seconds([&] { plainDecode(path); }));
            analyseS = std::min(analyseS, seconds([&] { analyse(path); }));
        }
    }
    state.counters["analyse_vs_decode"] = analyseS / decodeS;
    state.counters["decode_ms"] = decodeS * 1000;
    state.counters["analyse_ms"] = analyseS * 1000;
}

void BM_AnalyseVsDecodeMp3(benchmark::State& state) { analyseVsDecode(state, files().mp3); }
void BM_AnalyseVsDecodeOgg(benchmark::State& state) { analyseVsDecode(state, files().ogg); }

BENCHMARK(BM_AnalyseVsDecodeMp3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseVsDecodeOgg)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
