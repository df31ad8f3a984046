// Prints the tempo and key accuracy of the track analysis on the labelled set of synthesised
// rhythms (tests/support/Rhythms.h) and on any files named as arguments as FILE=BPM, against the
// Queen Mary tracker run plainly: its own detection function at its own settings (complex
// spectral difference, 512-frame hop, 1024-frame window at 44.1 kHz), its tempo tracker, and the
// tempo of the median interval between the beats it gives.
//   acc1: within 4 % of the true tempo; acc2: within 4 % of it or of ×½, ×2, ×⅓, ×3.
// Usage: bench_analysis_accuracy [--quick] [FILE=BPM …]
#include "analysis/AnalyseTrack.h"
#include "analysis/BeatGrid.h"
#include "analysis/KeyNames.h"
#include "audio/Source.h"
#include "support/Fixtures.h"
#include "support/Rhythms.h"

#include <dsp/onsets/DetectionFunction.h>
#include <dsp/tempotracking/TempoTrackV2.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace corvala;

// Inclusive tolerance of 4 % of the tempo it is given: for a truth of 120 it accepts 115.2 to
// 124.8. When acc2 passes a scaled truth, the band scales with it.
bool within(double found, double truth) { return std::abs(found - truth) <= 0.04 * truth; }

bool acc1(double found, double truth) { return within(found, truth); }

bool acc2(double found, double truth) {
    // A found 60 against a truth of 120 fails at factor 1 but passes at 0.5 (60 ± 2.4). Factors
    // are tried in this order and the first match wins.
    for (double factor : {1.0, 0.5, 2.0, 1.0 / 3, 3.0})
        if (within(found, truth * factor)) return true;
    return false;
}

// Returns 0 when the file cannot be opened or too few detection values survive, and 0 fails both
// accuracy tests for any positive truth.
double plainQmBpm(const std::string& path) {
    audio::EngineError error{};
    auto source = audio::openFileSource(path, error);
    if (!source) return 0;
    const int channels = source->channels();
    const int rate = source->sampleRate();
    // The hop rounds to 512 frames at 44.1 kHz (44100 × 0.01161 ≈ 512.0). The window is the
    // smallest power of two at or above rate / 50, which is 1024 there (rate / 50 = 882).
    const int step = int(rate * 0.01161 + 0.5);
    int window = 2;
    while (window < rate / 50) window *= 2;
    DFConfig config{};
    config.stepSize = unsigned(step);
    config.frameLength = unsigned(window);
    config.DFType = DF_COMPLEXSD;
    config.dbRise = 3;
    config.adaptiveWhitening = false;
    config.whiteningRelaxCoeff = -1;
    config.whiteningFloor = -1;
    DetectionFunction function(config);
    // Each block holds up to 4096 interleaved frames. Every frame is averaged over its channels
    // into one mono sample.
    std::vector<double> mono;
    std::vector<float> block(4096 * std::size_t(channels));
    for (std::int64_t read; (read = source->read(block.data(), 4096)) > 0;)
        for (std::int64_t f = 0; f < read; ++f) {
            double sum = 0;
            for (int c = 0; c < channels; ++c) sum += block[std::size_t(f * channels + c)];
            mono.push_back(sum / channels);
        }
    std::vector<double> df;
    // Only whole windows are fed, one every hop, so a partial window at the end is dropped.
    for (std::size_t at = 0; at + std::size_t(window) <= mono.size(); at += std::size_t(step))
        df.push_back(function.processTimeDomain(mono.data() + at));
    while (!df.empty() && df.back() <= 0) df.pop_back();
    if (df.size() < 10) return 0;
    // The check above requires 10 values before two are removed, so the tracker always receives at
    // least 8.
    df.erase(df.begin(), df.begin() + 2);
    std::vector<double> periods(df.size(), 0.0), tempi, beats;
    TempoTrackV2 tracker{float(rate), std::size_t(step)};
    tracker.calculateBeatPeriod(df, periods, tempi);
    tracker.calculateBeats(df, periods, beats);
    // The tracker gives beats as detection-function indices. Multiplying by hop over rate turns
    // them into seconds: index 100 becomes 100 × 512 / 44100 ≈ 1.161 s.
    for (double& beat : beats) beat *= double(step) / rate;
    return analysis::medianIntervalBpm(beats);
}

// Counts for one set of files. Each bool result adds 0 or 1. add() leaves keys and keyed alone;
// the caller counts those.
struct Tally {
    int files = 0, acc1 = 0, acc2 = 0, plainAcc1 = 0, plainAcc2 = 0, keys = 0, keyed = 0;
    void add(double truth, double bpm, double plain) {
        ++files;
        acc1 += ::acc1(bpm, truth);
        acc2 += ::acc2(bpm, truth);
        plainAcc1 += ::acc1(plain, truth);
        plainAcc2 += ::acc2(plain, truth);
    }
    void print(const char* name) const {
        // An empty set prints 0.0 rather than dividing by zero.
        auto percent = [this](int n) { return files ? 100.0 * n / files : 0.0; };
        std::printf("%-10s %5d  %6.1f %6.1f   %6.1f %6.1f", name, files, percent(acc1),
                    percent(acc2), percent(plainAcc1), percent(plainAcc2));
        // The key column appears only for sets whose keys were counted.
        if (keyed) std::printf("   %5.1f", 100.0 * keys / keyed);
        std::printf("\n");
    }
};

} // namespace

int main(int argc, char** argv) {
    bool quick = false;
    std::vector<std::pair<std::string, double>> files;
    // "--quick" is matched exactly. Any argument not starting with '-' that contains '=' is split
    // at its last '=', so a path may itself contain '='. atof yields 0 for a tempo it cannot read.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick") quick = true;
        const auto equals = argument.rfind('=');
        if (equals != std::string::npos && argument[0] != '-')
            files.emplace_back(argument.substr(0, equals), std::atof(argument.c_str() + equals + 1));
    }
    testing::TempDir dir;
    constexpr int kRate = 44100;
    const double seconds = quick ? 20 : 40;

    std::printf("%-28s %7s %8s %8s %7s %6s %6s\n", "file", "true", "ours", "qm", "first", "key",
                "found");
    // Indexed by int(c.groove), so every groove value in the rhythm set must lie in 0..4, the same
    // five rows printed at the end.
    Tally all, byGroove[5];
    for (const auto& c : testing::rhythmSet()) {
        const std::string path = dir.file(c.name + ".wav");
        testing::writeAudio(path, testing::FixtureFormat::Wav16, kRate, 2,
                            testing::rhythm(c, kRate, seconds));
        std::string error;
        const auto track = analysis::analyseTrack(path, error);
        // A case the analysis rejects is skipped without a line and is left out of every tally.
        if (!track) continue;
        const double plain = plainQmBpm(path);
        Tally& groove = byGroove[int(c.groove)];
        // Every synthesised case counts twice: in the overall tally and in its groove's.
        for (Tally* t : {&all, &groove}) {
            t->add(c.bpm, track->bpm, plain);
            ++t->keyed;
            t->keys += track->key == c.key;
        }
        // "first" is the found first beat minus the expected one, in seconds. The trailing mark
        // flags an answer that passes only acc2 as an octave error, and one that passes neither as
        // a miss.
        std::printf("%-28s %7.2f %8.2f %8.2f %7.3f %6s %6s%s\n", c.name.c_str(), c.bpm, track->bpm,
                    plain, track->firstBeatS - testing::firstBeatS(c),
                    analysis::keyShortName(c.key).c_str(), analysis::keyShortName(track->key).c_str(),
                    acc1(track->bpm, c.bpm) ? "" : acc2(track->bpm, c.bpm) ? "  (octave)" : "  MISS");
        std::remove(path.c_str());
    }
    // The mastered-level mix the engine tests play (kick on every beat at 120 BPM, bass, chords,
    // hats), as the MP3 a DJ would have, in several takes of its noise.
    for (unsigned seed = 1; seed <= (quick ? 1u : 3u); ++seed) {
        const std::string path = dir.file("music-120-" + std::to_string(seed) + ".mp3");
        // The MP3s join the command-line files with a true tempo of 120, so the loop below handles
        // both.
        testing::writeMp3AtBitrate(path, 192, kRate, 2, testing::music(kRate, std::int64_t(seconds * kRate), seed));
        files.emplace_back(path, 120);
    }
    Tally recordings;
    for (const auto& [path, truth] : files) {
        std::string error;
        const auto track = analysis::analyseTrack(path, error);
        // A file that fails analysis prints its error and is left out of the tallies.
        if (!track) {
            std::printf("%s: %s\n", path.c_str(), error.c_str());
            continue;
        }
        const double plain = plainQmBpm(path);
        recordings.add(truth, track->bpm, plain);
        // Recordings never raise keyed, so the key percentage of "all" covers the synthesised
        // cases alone.
        all.add(truth, track->bpm, plain);
        std::printf("%-28s %7.2f %8.2f %8.2f\n", path.c_str(), truth, track->bpm, plain);
    }

    std::printf("\n%-10s %5s  %6s %6s   %6s %6s   %5s\n", "set", "files", "acc1", "acc2",
                "qmAcc1", "qmAcc2", "key");
    for (int g = 0; g < 5; ++g) byGroove[g].print(testing::grooveName(testing::Groove(g)));
    // The music row is printed only when at least one recording was analysed.
    if (recordings.files) recordings.print("music");
    all.print("all");
    return 0;
}
