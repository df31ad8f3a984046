// The engine live, on the "No sound" device, whose pacing thread renders in real time as a sound
// card would ask.
// BM_SeekStorm: deck B plays while deck A is seeked back to back, reloaded, looped and has effects
// added and removed for 5 s. "dry_blocks": the blocks deck B could not make because its audio was
// not there in time (must be 0); "underruns": the device's late buffers meanwhile.
// BM_ControlLatency: at a 256-frame device buffer, the time from an equaliser gain call to the
// first output frame that carries it: until the callback that first runs the new gain makes that
// frame, plus the device buffer it then waits in before it is heard ("control_latency_ms", the
// mean; "control_latency_max_ms", the worst).

#include "audio/AudioEngine.h"
#include "support/Fixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace corvala::audio;
using corvala::testing::FixtureFormat;
using corvala::testing::TempDir;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = AudioEngine::kSampleRate;

Handle playTrack(AudioEngine& engine, const std::string& path) {
    const Handle channel = engine.streamCreateFile(path, kSampleFloat);
    engine.play(channel);
    return channel;
}

// One rough thing a DJ does to deck A, in turn.
void stormStep(AudioEngine& engine, Handle& a, const std::string& path, int step,
               std::mt19937& random, std::vector<Handle>& effects) {
    const std::int64_t length = engine.length(a);
    std::uniform_int_distribution<std::int64_t> anywhere(0, std::max<std::int64_t>(1, length - 1));
    switch (step % 8) {
    case 0:
        engine.streamFree(a);
        effects.clear();
        a = playTrack(engine, path);
        break;
    case 1:
    case 3: {
        const std::int64_t begin = anywhere(random) / 8 * 8;
        engine.setLoop(a, LoopRegion{begin, std::min(length, begin + 8 * 22050)});
        break;
    }
    case 2:
        engine.setLoop(a, std::nullopt);
        break;
    case 4:
        effects.push_back(engine.setFx(a, EffectType::Echo, 1));
        effects.push_back(engine.setFx(a, EffectType::ParamEq, 1));
        break;
    case 5:
        for (Handle fx : effects)
            engine.removeFx(a, fx);
        effects.clear();
        break;
    default:
        break;
    }
    engine.setPosition(a, anywhere(random) / 8 * 8);
}

void BM_SeekStorm(benchmark::State& state) {
    TempDir dir;
    const auto one = corvala::testing::writeSine(dir, "a.mp3", FixtureFormat::Mp3, kRate, 2,
                                                 std::int64_t{kRate} * 60, 440.0, 0.5);
    const auto two = corvala::testing::writeSine(dir, "b.mp3", FixtureFormat::Mp3, kRate, 2,
                                                 std::int64_t{kRate} * 60, 523.0, 0.5);
    AudioEngine engine;
    engine.setConfig(ConfigOption::DeviceBuffer, 256);
    if (!engine.init(kNoSoundDevice)) {
        state.SkipWithError("the No sound device did not open");
        return;
    }
    std::mt19937 random(7);
    std::uint64_t dry = 0, underruns = 0, steps = 0;
    for (auto _ : state) {
        Handle b = playTrack(engine, two);
        Handle a = playTrack(engine, one);
        std::vector<Handle> effects;
        const std::uint64_t lateBefore = engine.underruns(kNoSoundDevice);
        const auto end = Clock::now() + std::chrono::seconds(5);
        for (int step = 0; Clock::now() < end; ++step, ++steps) {
            stormStep(engine, a, one, step, random, effects);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        dry += engine.dryBlocks(b);
        underruns += engine.underruns(kNoSoundDevice) - lateBefore;
        engine.streamFree(a);
        engine.streamFree(b);
    }
    state.counters["dry_blocks"] = double(dry);
    state.counters["underruns"] = double(underruns);
    state.counters["storm_steps"] = double(steps);
}
BENCHMARK(BM_SeekStorm)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the probe behind the equaliser saw: when the block that first carried a new gain was made.
struct Probe {
    std::atomic<std::int64_t> changedAtNs{0};
    float lastRms = 0;
};

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

void BM_ControlLatency(benchmark::State& state) {
    constexpr int kBufferFrames = 256;
    constexpr double kCentreHz = 1000;
    TempDir dir;
    const auto path = corvala::testing::writeSine(dir, "tone.wav", FixtureFormat::Wav16, kRate, 2,
                                                  std::int64_t{kRate} * 120, kCentreHz, 0.25);
    AudioEngine engine;
    engine.setConfig(ConfigOption::DeviceBuffer, kBufferFrames);
    if (!engine.init(kNoSoundDevice)) {
        state.SkipWithError("the No sound device did not open");
        return;
    }
    const Handle channel = engine.streamCreateFile(path, kSampleFloat);
    const Handle eq = engine.setFx(channel, EffectType::ParamEq, 2);
    Probe probe;
    // Runs after the equaliser (lower priority): a block whose level moved by more than 2 dB
    // from the one before is the first to carry the new gain (the equaliser glides to it, so
    // its first block holds only part of the 30 dB step).
    engine.setDsp(
        channel,
        [&probe](float* samples, int frames, int channels) {
            double sum = 0;
            for (int i = 0; i < frames * channels; ++i)
                sum += double(samples[i]) * samples[i];
            const auto rms = static_cast<float>(std::sqrt(sum / std::max(1, frames * channels)));
            const float ratio = probe.lastRms > 0 ? rms / probe.lastRms : 1.0f;
            if ((ratio > 1.25f || ratio < 0.8f) && probe.changedAtNs.load() == 0)
                probe.changedAtNs.store(nowNs());
            probe.lastRms = rms;
        },
        1);
    engine.play(channel);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double bufferMs = 1000.0 * kBufferFrames / kRate;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> pause(20, 40);
    double total = 0, worst = 0;
    int measured = 0;
    bool loud = false;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        loud = !loud;
        probe.changedAtNs.store(0);
        const std::int64_t called = nowNs();
        engine.setFxParameters(eq, ParamEqParams{float(kCentreHz), 12, loud ? 15.0f : -15.0f});
        const auto deadline = Clock::now() + std::chrono::milliseconds(500);
        while (probe.changedAtNs.load() == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (probe.changedAtNs.load() == 0) continue;
        const double ms = double(probe.changedAtNs.load() - called) / 1e6 + bufferMs;
        total += ms;
        worst = std::max(worst, ms);
        ++measured;
    }
    state.counters["control_latency_ms"] = measured ? total / measured : -1.0;
    state.counters["control_latency_max_ms"] = worst;
    state.counters["measured"] = measured;
}
BENCHMARK(BM_ControlLatency)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
