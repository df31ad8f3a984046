#include "analysis/BeatAnalyser.h"

#include <dsp/tempotracking/TempoTrackV2.h>

#include <algorithm>

namespace corvala::analysis {

namespace {

// Where in its window an onset lies when the detection function peaks on it, as a fraction of
// the window (found with click tracks, see the beat analysis tests).
constexpr double kOnsetPointInWindow = 0;
// The tempo the tracker leans to when the music leaves the choice open, its own default.
constexpr double kTrackerPriorBpm = 120;
// Values of the detection function taken together for the tracker (see trackBeats).
constexpr int kTrackerPairs = 2;

} // namespace

std::vector<double> trackBeats(const std::vector<double>& df, int rate, int hop, int pairs) {
    // The tracker's cost grows with the length of the function: its tempo search and its beat
    // search both run over every value. Taking the larger of each pair of values halves it and
    // keeps every onset; the tracker's tempo prior (120 BPM), which it counts in values of
    // 11.6 ms, is then named as twice the tempo.
    std::vector<double> reduced;
    reduced.reserve(df.size() / std::size_t(pairs) + 1);
    for (std::size_t i = 0; i < df.size(); i += std::size_t(pairs))
        reduced.push_back(*std::max_element(df.begin() + long(i),
                                            df.begin() + long(std::min(df.size(), i + std::size_t(pairs)))));
    std::vector<double> periods(reduced.size(), 0.0);
    std::vector<double> tempi;
    TempoTrackV2 tracker{float(rate), std::size_t(hop * pairs)};
    tracker.calculateBeatPeriod(reduced, periods, tempi, kTrackerPriorBpm * pairs, false);
    std::vector<double> beats;
    tracker.calculateBeats(reduced, periods, beats);
    for (double& beat : beats) beat = beat * pairs + (pairs - 1) / 2.0;
    return beats;
}

BeatGrid BeatAnalyser::finish() {
    // As the tracker's own front end does: trailing silence and the first two values (the
    // function has no history yet) are left out.
    const auto& values = onset_.values();
    std::size_t end = values.size();
    while (end > 0 && values[end - 1] <= 0) --end;
    constexpr std::size_t kSkipped = 2;
    beatsS_.clear();
    if (end <= kSkipped + 8) return {};
    const std::vector<double> df(values.begin() + kSkipped, values.begin() + long(end));
    const auto beats = trackBeats(df, onset_.rate(), onset_.hop(), kTrackerPairs);

    const int window = onset_.window(), hop = onset_.hop();
    const double hopS = double(hop) / onset_.rate();
    // Value i comes from the window that starts (window - hop) frames before hop i.
    const double offsetS = (kOnsetPointInWindow * window - (window - hop)) / onset_.rate();
    for (double beat : beats) beatsS_.push_back(std::max(0.0, (beat + kSkipped) * hopS + offsetS));
    const std::vector<double> onset(values.begin(), values.begin() + long(end));
    const OnsetCurve curve{onset, hopS, offsetS};
    const BeatGrid grid = fitGrid(beatsS_);
    if (!clearBeat(grid, curve)) return {};
    return chooseMetricalLevel(grid, curve);
}

} // namespace corvala::analysis
