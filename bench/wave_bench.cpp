// The waveform scan against a plain decode of the same file through the engine, in the same
// run: `scan_vs_decode` is the scan's time over the decode's (1.0 would mean the level readings,
// columns and thread cost nothing beyond decoding). The files are five minutes of 44.1 kHz
// stereo, a tone under noise, written once per run.

#include "audio/AudioEngine.h"
#include "context/Clock.h"
#include "support/Fixtures.h"
#include "wave/WaveScan.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fx = corvala::testing;
using namespace corvala::audio;
using corvala::wave::ScanRequest;
using corvala::wave::WaveScan;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr std::int64_t kFrames = 5 * 60 * kRate;

struct Songs {
    fx::TempDir dir;
    std::map<std::string, std::string> paths;

    Songs() {
        auto samples = fx::sine(kRate, kChannels, kFrames, 440.0, 0.4);
        std::mt19937 random(1);
        std::uniform_real_distribution<float> noise(-0.2f, 0.2f);
        for (auto& sample : samples)
            sample += noise(random);
        add("mp3", fx::FixtureFormat::Mp3, samples);
        add("ogg", fx::FixtureFormat::Ogg, samples);
    }

    void add(const std::string& kind, fx::FixtureFormat format, const std::vector<float>& samples) {
        const auto path = dir.file("five-minutes." + kind);
        if (!fx::writeAudio(path, format, kRate, kChannels, samples))
            throw std::runtime_error("libsndfile could not write " + path);
        paths[kind] = path;
    }
};

const std::string& song(const std::string& kind) {
    static const Songs songs;
    return songs.paths.at(kind);
}

AudioEngine& engine() {
    static AudioEngine instance{EngineOptions{.manualClock = true}};
    return instance;
}

// Wall seconds per iteration of the last decode of each file, for the scan that follows it.
std::map<std::string, double>& decodeSeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The whole file through a decode-only stream in large reads: what any full decode costs.
void decodeAll(const std::string& path) {
    const Handle stream = engine().streamCreateFile(path, kStreamDecode);
    if (!stream) throw std::runtime_error("the engine could not open " + path);
    std::vector<std::int16_t> buffer(65536 * kChannels);
    const auto bytes = static_cast<std::uint32_t>(buffer.size() * sizeof(std::int16_t));
    while (engine().getData(stream, buffer.data(), bytes) > 0)
        benchmark::DoNotOptimize(buffer.data());
    engine().streamFree(stream);
}

void scanAll(const std::string& path) {
    static corvala::context::VirtualClock clock;
    WaveScan scan(engine(), clock.jobs(), ScanRequest{path, 999, false, true});
    clock.jobs().wait(scan.job());
    if (scan.state() != corvala::wave::ScanState::Finished)
        throw std::runtime_error("the scan did not finish " + path);
}

void BM_Decode(benchmark::State& state, const std::string& kind) {
    const std::string& path = song(kind);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        decodeAll(path);
    decodeSeconds()[kind] = secondsSince(start) / double(state.iterations());
}

void BM_Scan(benchmark::State& state, const std::string& kind) {
    const std::string& path = song(kind);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        scanAll(path);
    const double scan = secondsSince(start) / double(state.iterations());
    if (const auto decode = decodeSeconds().find(kind); decode != decodeSeconds().end())
        state.counters["scan_vs_decode"] = scan / decode->second;
}

void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
}

} // namespace

// Each file's decode runs right before its scan, so both see the machine in the same mood.
int main(int argc, char** argv) {
    for (const std::string kind : {"mp3", "ogg"}) {
        configure(benchmark::RegisterBenchmark(("decode/" + kind).c_str(), BM_Decode, kind));
        configure(benchmark::RegisterBenchmark(("scan/" + kind).c_str(), BM_Scan, kind));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
