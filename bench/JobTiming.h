#pragma once
// What the benchmarks of decoding-bound jobs share: wall seconds per iteration of a job, and
// the plain decode of a whole file that such a job is measured against.

#include "audio/AudioEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace corvala::timing {

// Runs `job` for each iteration; returns wall seconds per iteration.
template <typename Job> double timed(benchmark::State& state, Job job) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        job();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           double(state.iterations());
}

// Decodes the whole file to 16-bit samples, `chunkBytes` at a time, and throws them away.
inline void decodeWhole(audio::AudioEngine& engine, const std::string& path,
                        std::uint32_t chunkBytes) {
    const audio::Handle stream = engine.streamCreateFile(path, audio::kStreamDecode);
    std::vector<char> buffer(chunkBytes);
    while (engine.getData(stream, buffer.data(), chunkBytes) > 0)
        benchmark::DoNotOptimize(buffer.data());
    engine.streamFree(stream);
}

} // namespace corvala::timing
