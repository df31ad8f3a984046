// Engine throughput: two decks mixing with everything a DJ can switch on, rendered on the manual
// clock as fast as one core allows. Reported as "xrealtime": seconds of audio per second of CPU;
// "xrealtime_rec" is the same mix while it is recorded to a WAV file. On the manual clock the
// recording's conversion and file writes (with the header's sync every second) run inside the
// render call, where live they run on the "record" thread: the figure is what the whole
// recording costs, of which the device callback's share is one block copy into a FIFO.

#include "audio/AudioEngine.h"
#include "support/Fixtures.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace corvala::audio;
using corvala::testing::FixtureFormat;
using corvala::testing::TempDir;

namespace {

constexpr int kTrackSeconds = 30;

// Per-frame work like the program's own effects: a gain, a slow auto-pan and a saturator.
void addSampleCallbacks(AudioEngine& engine, Handle channel) {
    engine.setDsp(
        channel,
        [](float* s, int frames, int channels) {
            for (int i = 0; i < frames * channels; ++i)
                s[i] *= 0.9f;
        },
        1);
    // A slow rotation between the sides, its sine kept by a rotating phasor.
    struct Rotation {
        double cos = 1, sin = 0;
    };
    auto rotation = std::make_shared<Rotation>();
    engine.setDsp(
        channel,
        [rotation](float* s, int frames, int channels) {
            const double stepCos = std::cos(0.00003), stepSin = std::sin(0.00003);
            double c = rotation->cos, si = rotation->sin;
            for (int i = 0; i < frames; ++i) {
                const double nextCos = c * stepCos - si * stepSin;
                si = si * stepCos + c * stepSin;
                c = nextCos;
                const float left = static_cast<float>(std::fabs(si));
                s[i * channels] *= left;
                s[i * channels + channels - 1] *= 1.0f - 0.5f * left;
            }
            rotation->cos = c;
            rotation->sin = si;
        },
        1);
    // A soft saturator, as a limiter would be.
    engine.setDsp(
        channel,
        [](float* s, int frames, int channels) {
            for (int i = 0; i < frames * channels; ++i)
                s[i] = s[i] / (1.0f + std::fabs(s[i]));
        },
        1);
}

void addEffects(AudioEngine& engine, Handle channel) {
    engine.setFx(channel, EffectType::Echo, 1);
    engine.setFx(channel, EffectType::Chorus, 1);
    const float centres[15] = {31,  63,   87,   125,  175,  250,  350, 500,
                               700, 1000, 1400, 2000, 2800, 4000, 8000};
    for (int band = 0; band < 15; ++band) {
        Handle fx = engine.setFx(channel, EffectType::ParamEq, 1);
        // A DJ's curve, not a flat one: every band really filters.
        engine.setFxParameters(
            fx, ParamEqParams{std::max(80.0f, centres[band]), 18.0f, float((band % 7) - 3) * 2.0f});
    }
}

Handle startDeck(AudioEngine& engine, const std::string& path, float frequency) {
    Handle deck = engine.streamCreateFile(path, kSampleFloat);
    engine.setAttribute(deck, Attribute::Frequency, frequency);
    addSampleCallbacks(engine, deck);
    addEffects(engine, deck);
    engine.play(deck);
    return deck;
}

// `quality`: the engine's ResampleQuality setting (1 band-limited, the default; 0 linear);
// `record`: the master output recorded to a file meanwhile.
void BM_TwoDecks(benchmark::State& state, int quality, bool record) {
    TempDir dir;
    const int frames = 44100 * kTrackSeconds;
    auto one = corvala::testing::writeSine(dir, "one.wav", FixtureFormat::Wav16, 44100, 2, frames,
                                           440.0, 0.5);
    auto two = corvala::testing::writeSine(dir, "two.wav", FixtureFormat::Wav16, 44100, 2, frames,
                                           523.0, 0.5);
    AudioEngine engine({.manualClock = true});
    engine.init(kDefaultDevice);
    engine.setConfig(ConfigOption::ResampleQuality, quality);
    Handle a = startDeck(engine, one, 44100 * 1.02f);
    Handle b = startDeck(engine, two, 44100 * 0.97f);
    if (record) {
        engine.recordInit();
        engine.recordStartFile(dir.file("mix.wav"), 0);
    }
    constexpr int kChunk = 44100; // one second of audio per iteration
    std::vector<float> out;
    out.reserve(kChunk * 2);
    double seconds = 0;
    for (auto _ : state) {
        out.clear();
        engine.renderManual(kChunk, kDefaultDevice, &out);
        benchmark::DoNotOptimize(out.data());
        seconds += 1.0;
        if (engine.isActive(a) != Activity::Playing || engine.isActive(b) != Activity::Playing) {
            state.PauseTiming();
            engine.setPosition(a, 0);
            engine.setPosition(b, 0);
            engine.play(a);
            engine.play(b);
            state.ResumeTiming();
        }
    }
    state.counters[record ? "xrealtime_rec" : "xrealtime"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_TwoDecks, band_limited, 1, false)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_CAPTURE(BM_TwoDecks, band_limited_recording, 1, true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_TwoDecks, linear, 0, false)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
