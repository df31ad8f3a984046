// The tempo jobs against what they cannot avoid, in the same run: `wav_vs_decode` is the whole
// track's temporary WAV over a plain decode of the same file (1.0: writing costs nothing beyond
// decoding); `bpm_vs_tool` is a file's BPM detection over the stretch tool alone on the
// excerpt it reads (1.0: decoding the excerpt and the worker thread cost nothing);
// `tempo_vs_tool` is a whole +8 % tempo change of a playing deck, from the release of the cursor
// to the deck playing the stretched file, over the stretch tool alone on the already-written
// WAV of the same track (1.0: decoding, the excerpt played meanwhile and the swap cost nothing).
// The files are five minutes of 44.1 kHz stereo clicks under noise, written once per run.

#include "JobTiming.h"
#include "audio/AudioEngine.h"
#include "deck/DeckOperations.h"
#include "program/Program.h"
#include "support/Fixtures.h"
#include "tempo/BpmDetection.h"
#include "tempo/TempWav.h"
#include "tempo/TempoChange.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fx = corvala::testing;
using namespace corvala;
using timing::decodeWhole;
using timing::timed;

// Clicks at 120 BPM: a short 1 kHz burst on every beat.
double clicks(std::int64_t frame) {
    constexpr int kRate = timing::kSongRate;
    const double sinceBeat = double(frame % (kRate / 2)) / kRate;
    return sinceBeat < 0.05
               ? 0.6 * std::sin(2 * M_PI * 1000 * double(frame) / kRate) * std::exp(-sinceBeat * 40)
               : 0.0;
}

struct Bench {
    fx::TempDir dir;
    std::map<std::string, std::string> songs;
    audio::AudioEngine engine{audio::EngineOptions{.manualClock = true}};
    context::VirtualClock clock{&engine};
    program::Program program{engine, clock};
    std::map<std::string, double> referenceSeconds;

    Bench() {
        std::filesystem::create_directories(dir.path() / "temp");
        engine.init(audio::kDefaultDevice);
        program.dataRoot = dir.path().string();
        program.outputDevice = engine.currentDevice();
        program.layoutSettled = program.startupComplete = true;
        songs = timing::writeSongs(dir, clicks);
    }
    std::string temp(const std::string& name) const { return dir.file("temp/" + name); }
};

Bench& bench() {
    static Bench instance;
    return instance;
}

void ratioTo(benchmark::State& state, const std::string& reference, double seconds,
             const char* counter) {
    const auto found = bench().referenceSeconds.find(reference);
    if (found != bench().referenceSeconds.end() && found->second > 0)
        state.counters[counter] = seconds / found->second;
}

void BM_Decode(benchmark::State& state, const std::string& kind) {
    auto& engine = bench().engine;
    const std::string& path = bench().songs.at(kind);
    bench().referenceSeconds["decode/" + kind] =
        timed(state, [&] { decodeWhole(engine, path, 200000); });
}

void BM_WholeWav(benchmark::State& state, const std::string& kind) {
    const std::atomic<bool> never{false};
    const tempo::TempWavRequest request{bench().songs.at(kind), bench().temp("recini.wav"), false,
                                        tempo::WavMode::Whole};
    const double seconds = timed(state, [&] {
        if (!tempo::writeTempWav(bench().engine, request, never).ok)
            throw std::runtime_error("the temporary WAV was not written");
    });
    ratioTo(state, "decode/" + kind, seconds, "wav_vs_decode");
}

void BM_ToolAlone(benchmark::State& state, const std::string& kind) {
    const std::atomic<bool> never{false};
    const std::string excerpt = bench().temp("excerpt.wav");
    tempo::writeTempWav(bench().engine, {bench().songs.at(kind), excerpt}, never);
    bench().referenceSeconds["tool/" + kind] = timed(state, [&] {
        if (!tempo::readBpmOutput(
                tempo::runStretchTool({excerpt, "-bpm"}, never, std::chrono::hours(1)).output))
            throw std::runtime_error("the stretch tool gave no BPM");
    });
}

void BM_DetectBpmNow(benchmark::State& state, const std::string& kind) {
    auto& program = bench().program;
    const double seconds = timed(state, [&] {
        if (!(tempo::detectBpmNow(program, program.tempoState, bench().songs.at(kind)) > 0))
            throw std::runtime_error("no BPM detected");
    });
    ratioTo(state, "tool/" + kind, seconds, "bpm_vs_tool");
}

constexpr int kTempoPercent = 8;

void BM_StretchToolAlone(benchmark::State& state, const std::string& kind) {
    const std::atomic<bool> never{false};
    const std::string whole = bench().temp("whole.wav");
    tempo::writeTempWav(bench().engine,
                        {bench().songs.at(kind), whole, false, tempo::WavMode::Whole}, never);
    const std::string tempo = "-tempo=" + std::to_string(kTempoPercent);
    bench().referenceSeconds["stretch/" + kind] = timed(state, [&] {
        const auto run = tempo::runStretchTool({whole, bench().temp("whole-out.wav"), tempo}, never,
                                               std::chrono::hours(1));
        if (!tempo::toolRunFailure(run).empty()) throw std::runtime_error("the tool failed");
    });
}

// Moves the program's clock along with the wall clock until the deck's tool is done, as the
// program's timers run: the deck plays in real time, and what the job posts is taken at once.
void followWallClock(program::Program& program, deck::DeckState& deck) {
    using namespace std::chrono;
    auto last = steady_clock::now();
    while (program.tempoState.of(deck).toolBusy) {
        std::this_thread::sleep_for(milliseconds(1));
        const auto passed = duration_cast<milliseconds>(steady_clock::now() - last);
        bench().clock.advance(passed.count());
        last += passed;
    }
}

// From the release of the tempo cursor to the deck playing the stretched file.
void BM_TempoChange(benchmark::State& state, const std::string& kind) {
    auto& program = bench().program;
    deck::DeckState& deck = program.deck(1);
    cue::CueEntry entry;
    entry.path = bench().songs.at(kind);
    entry.title = "Five minutes";
    entry.duration = "05:00.000";
    deck::loadDeckEntry(program, deck, entry);
    const double seconds = timed(state, [&] {
        state.PauseTiming();
        deck::playDeck(program, deck);
        bench().clock.advance(1000);
        program.tempoState.pitchOf(deck).tempoPercent = kTempoPercent;
        state.ResumeTiming();
        tempo::applyTempo(program, program.tempoState, deck);
        followWallClock(program, deck);
        if (program.tempoState.stretchOf(deck).appliedTempoPercent != kTempoPercent)
            throw std::runtime_error("the tempo change failed");
    });
    deck::stopDeck(program, deck);
    ratioTo(state, "stretch/" + kind, seconds, "tempo_vs_tool");
}

} // namespace

// Each reference runs right before the job it measures, so both see the machine alike.
#define CORVALA_TEMPO_BENCH(function, kind)                                                        \
    BENCHMARK_CAPTURE(function, kind, #kind)                                                       \
        ->Iterations(3)                                                                            \
        ->UseRealTime()                                                                            \
        ->Unit(benchmark::kMillisecond)
CORVALA_TEMPO_BENCH(BM_Decode, mp3);
CORVALA_TEMPO_BENCH(BM_WholeWav, mp3);
CORVALA_TEMPO_BENCH(BM_ToolAlone, mp3);
CORVALA_TEMPO_BENCH(BM_DetectBpmNow, mp3);
CORVALA_TEMPO_BENCH(BM_Decode, ogg);
CORVALA_TEMPO_BENCH(BM_WholeWav, ogg);
CORVALA_TEMPO_BENCH(BM_ToolAlone, ogg);
CORVALA_TEMPO_BENCH(BM_DetectBpmNow, ogg);
CORVALA_TEMPO_BENCH(BM_StretchToolAlone, mp3);
CORVALA_TEMPO_BENCH(BM_TempoChange, mp3);
CORVALA_TEMPO_BENCH(BM_StretchToolAlone, ogg);
CORVALA_TEMPO_BENCH(BM_TempoChange, ogg);

BENCHMARK_MAIN();
