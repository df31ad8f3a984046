// Engine throughput: two decks mixing with everything a DJ can switch on, rendered on the manual
// clock as fast as one core allows. Reported as "xrealtime": seconds of audio per second of CPU;
// "xrealtime_rec" is the same mix while it is recorded to a WAV file. As live, the recording's
// conversion and file writes (with the header's sync every second) run on the "record" thread,
// which the render hands each slice to: the rendering core pays one block copy into a FIFO.
// BM_TwoDecksFx runs the program's own effects ("xrealtime_fx"): rotate, reverb and flanger
// callbacks, echo, chorus, the 15 equaliser bands away from flat, and the "false" rate sweep.

#include "audio/AudioEngine.h"
#include "fx/Equaliser.h"
#include "fx/FalseSweep.h"
#include "fx/SampleCallbacks.h"
#include "support/Fixtures.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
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

// Two 30-second tones, one a deck.
std::pair<std::string, std::string> writeTracks(const TempDir& dir) {
    const int frames = 44100 * kTrackSeconds;
    auto write = [&](const char* name, double hz) {
        return corvala::testing::writeSine(dir, name, FixtureFormat::Wav16, 44100, 2, frames, hz,
                                           0.5);
    };
    return {write("one.wav", 440.0), write("two.wav", 523.0)};
}

// `quality`: the engine's ResampleQuality setting (1 band-limited, the default; 0 linear);
// `record`: the master output recorded to a file meanwhile.
void BM_TwoDecks(benchmark::State& state, int quality, bool record) {
    TempDir dir;
    const auto [one, two] = writeTracks(dir);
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

// One deck with every effect of its panel on, as the program installs them.
struct FxDeck {
    Handle channel = 0;
    corvala::fx::RotateState rotate;
    corvala::fx::ReverbState reverb;
    corvala::fx::FlangerState flanger;
    int rate = 44100;
    bool falling = true;

    void start(AudioEngine& engine, const std::string& path) {
        namespace fx = corvala::fx;
        channel = engine.streamCreateFile(path, kSampleFloat);
        fx::startReverb(reverb);
        fx::startRotate(rotate);
        fx::startFlanger(flanger);
        engine.setDsp(channel, fx::reverbCallback(reverb), 1);
        engine.setDsp(channel, fx::rotateCallback(rotate), 2);
        engine.setDsp(channel, fx::flangerCallback(flanger), 0);
        engine.setFxParameters(engine.setFx(channel, EffectType::Echo, 1),
                               EchoParams{50, 50, 500, 500, 0});
        engine.setFxParameters(engine.setFx(channel, EffectType::Chorus, 1),
                               ChorusParams{50, 10, 25, 0, 0, 16, 0});
        // "Loudness"-like: every band away from flat.
        const int positions[15] = {14, 13, 10, 10, 14, 16, 17, 16, 18, 14, 20, 13, 11, 10, 11};
        for (int band = 0; band < 15; ++band)
            engine.setFxParameters(engine.setFx(channel, EffectType::ParamEq, 1),
                                   ParamEqParams{fx::bands()[std::size_t(band)].centreHz, 18,
                                                 fx::bandGainDb(positions[band])});
        engine.play(channel);
    }
    // One 10 ms tick of the sweep.
    void sweep(AudioEngine& engine) {
        const auto next = corvala::fx::nextSweep(rate, falling);
        rate = next.rate;
        falling = next.falling;
        engine.setAttribute(channel, Attribute::Frequency, float(rate));
    }
};

void BM_TwoDecksFx(benchmark::State& state) {
    TempDir dir;
    const auto [one, two] = writeTracks(dir);
    AudioEngine engine({.manualClock = true});
    engine.init(kDefaultDevice);
    std::array<FxDeck, 2> decks;
    decks[0].start(engine, one);
    decks[1].start(engine, two);
    decks[1].rate = 30000;     // the two sweeps apart, so the decks resample at different rates
    constexpr int kTick = 441; // 10 ms of audio between sweep steps
    constexpr int kTicks = AudioEngine::kSampleRate / kTick; // one second per iteration
    std::vector<float> out;
    out.reserve(kTick * 2);
    double seconds = 0;
    for (auto _ : state) {
        for (int tick = 0; tick < kTicks; ++tick) {
            for (auto& deck : decks)
                deck.sweep(engine);
            out.clear();
            engine.renderManual(kTick, kDefaultDevice, &out);
            benchmark::DoNotOptimize(out.data());
        }
        seconds += 1.0;
        for (auto& deck : decks) {
            if (engine.isActive(deck.channel) == Activity::Playing) continue;
            state.PauseTiming();
            engine.setPosition(deck.channel, 0);
            engine.play(deck.channel);
            state.ResumeTiming();
        }
    }
    state.counters["xrealtime_fx"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TwoDecksFx)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
