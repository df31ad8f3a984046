#pragma once
// What the benchmarks of decoding-bound jobs share: wall seconds per iteration of a job, and
// the plain decode of a whole file that such a job is measured against, and the files.

#include "audio/AudioEngine.h"
#include "support/Fixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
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

inline constexpr int kSongRate = 44100;
inline constexpr int kSongChannels = 2;
inline constexpr std::int64_t kSongFrames = 5 * 60 * kSongRate;

// Five minutes of `signal(frame)` in both channels under quiet noise (the same every run),
// written as MP3 and Ogg files in `dir`, by kind ("mp3", "ogg").
template <typename Signal>
std::map<std::string, std::string> writeSongs(const testing::TempDir& dir, Signal signal) {
    std::vector<float> samples(kSongFrames * kSongChannels);
    std::mt19937 random(1);
    std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
    for (std::int64_t frame = 0; frame < kSongFrames; ++frame) {
        const float value = static_cast<float>(signal(frame));
        for (int c = 0; c < kSongChannels; ++c)
            samples[frame * kSongChannels + c] = value + noise(random);
    }
    std::map<std::string, std::string> songs;
    for (const auto& [kind, format] : {std::pair{"mp3", testing::FixtureFormat::Mp3},
                                       std::pair{"ogg", testing::FixtureFormat::Ogg}}) {
        const auto path = dir.file(std::string("five-minutes.") + kind);
        if (!testing::writeAudio(path, format, kSongRate, kSongChannels, samples))
            throw std::runtime_error("libsndfile could not write " + path);
        songs[kind] = path;
    }
    return songs;
}

} // namespace corvala::timing
