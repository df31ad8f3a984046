#include "analysis/BeatGrid.h"

#include <algorithm>
#include <cmath>

namespace corvala::analysis {

namespace {

constexpr std::size_t kFewestBeats = 4;
// A beat further than this part of a beat from the fitted line is a tracker slip, not the grid.
constexpr double kOutlierBeats = 0.2;
// The tempi a grid may take after a change of metrical level.
constexpr double kSlowestBpm = 50;
constexpr double kFastestBpm = 220;
// Between the beats, onsets this strong against those on them make the faster grid the pulse,
// when the beats themselves are this alike (no bar accent marks them as the real beats).
constexpr double kOffbeatRatioForDouble = 0.45;
constexpr double kEvenBeatsForDouble = 0.8;
// Every other beat this weak against the rest makes the slower grid the pulse.
constexpr double kWeakBeatRatioForHalf = 0.35;
// The tracker finds a tempo in anything, a steady tone or noise among it. Onsets on the beats
// at least this much stronger than a quarter-beat away from them make a beat; music measures
// 4 and more, tones and noise 1.0 ± 0.02.
constexpr double kClearestNonBeat = 1.3;

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + long(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct Line {
    double offset = 0;
    double slope = 0;
};

Line leastSquares(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = double(x.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    const double denominator = n * sxx - sx * sx;
    if (denominator <= 0) return {};
    const double slope = (n * sxy - sx * sy) / denominator;
    return {(sy - slope * sx) / n, slope};
}

// The beat number of each beat: a gap counts as the whole beats it spans.
std::vector<double> beatNumbers(const std::vector<double>& beatsS, double periodS) {
    std::vector<double> numbers{0};
    for (std::size_t i = 1; i < beatsS.size(); ++i) {
        const double steps = std::round((beatsS[i] - beatsS[i - 1]) / periodS);
        numbers.push_back(numbers.back() + std::max(1.0, steps));
    }
    return numbers;
}

BeatGrid gridFrom(const Line& line) {
    if (line.slope <= 0) return {};
    const double firstBeatS = line.offset - std::floor(line.offset / line.slope) * line.slope;
    return {60.0 / line.slope, firstBeatS};
}

// The onset strength near `timeS`, above the curve's typical level.
double strengthAt(const OnsetCurve& onset, double timeS, double floor) {
    const long centre = std::lround((timeS - onset.startS) / onset.hopS);
    double strongest = 0;
    for (long i = centre - 1; i <= centre + 1; ++i) {
        if (i >= 0 && i < long(onset.values.size()))
            strongest = std::max(strongest, onset.values[std::size_t(i)]);
    }
    return std::max(0.0, strongest - floor);
}

// The mean strength on the beats firstS, firstS + periodS, … to the end of the curve.
double meanOnBeats(const OnsetCurve& onset, double firstS, double periodS, double floor) {
    const double endS = onset.startS + double(onset.values.size()) * onset.hopS;
    double sum = 0;
    int count = 0;
    for (double t = firstS; t < endS; t += periodS, ++count) sum += strengthAt(onset, t, floor);
    return count > 0 ? sum / count : 0;
}

} // namespace

double medianIntervalBpm(const std::vector<double>& beatsS) {
    std::vector<double> intervals;
    for (std::size_t i = 1; i < beatsS.size(); ++i) intervals.push_back(beatsS[i] - beatsS[i - 1]);
    const double periodS = median(intervals);
    return periodS > 0 ? 60.0 / periodS : 0;
}

BeatGrid fitGrid(const std::vector<double>& beatsS) {
    if (beatsS.size() < kFewestBeats) return {};
    const double medianBpm = medianIntervalBpm(beatsS);
    if (medianBpm <= 0) return {};
    std::vector<double> numbers = beatNumbers(beatsS, 60.0 / medianBpm);
    Line line = leastSquares(numbers, beatsS);
    if (line.slope <= 0) return {};

    std::vector<double> keptNumbers, keptBeats;
    for (std::size_t i = 0; i < beatsS.size(); ++i) {
        const double residual = beatsS[i] - (line.offset + line.slope * numbers[i]);
        if (std::abs(residual) > kOutlierBeats * line.slope) continue;
        keptNumbers.push_back(numbers[i]);
        keptBeats.push_back(beatsS[i]);
    }
    if (keptBeats.size() >= kFewestBeats) line = leastSquares(keptNumbers, keptBeats);
    return gridFrom(line);
}

bool clearBeat(const BeatGrid& grid, const OnsetCurve& onset) {
    if (grid.bpm <= 0 || onset.values.empty()) return false;
    const double periodS = 60.0 / grid.bpm;
    const double on = meanOnBeats(onset, grid.firstBeatS, periodS, 0);
    const double quarterAfter = meanOnBeats(onset, grid.firstBeatS + periodS / 4, periodS, 0);
    const double quarterBefore = meanOnBeats(onset, grid.firstBeatS + 3 * periodS / 4, periodS, 0);
    return on > kClearestNonBeat * 0.5 * (quarterAfter + quarterBefore);
}

BeatGrid chooseMetricalLevel(const BeatGrid& grid, const OnsetCurve& onset) {
    if (grid.bpm <= 0 || onset.values.empty()) return grid;
    const double floor = median(onset.values);
    const double periodS = 60.0 / grid.bpm;

    const double on = meanOnBeats(onset, grid.firstBeatS, periodS, floor);
    const double between = meanOnBeats(onset, grid.firstBeatS + periodS / 2, periodS, floor);
    const double even = meanOnBeats(onset, grid.firstBeatS, 2 * periodS, floor);
    const double odd = meanOnBeats(onset, grid.firstBeatS + periodS, 2 * periodS, floor);
    const double evenness = std::max(even, odd) > 0 ? std::min(even, odd) / std::max(even, odd) : 1;

    // Strong onsets halfway between beats that are all alike: the tracker took every other beat
    // of a fast track (its tempo prior leans to 120 BPM).
    if (grid.bpm * 2 <= kFastestBpm && between >= kOffbeatRatioForDouble * on &&
        evenness >= kEvenBeatsForDouble) {
        const double half = periodS / 2;
        return {grid.bpm * 2, grid.firstBeatS >= half ? grid.firstBeatS - half : grid.firstBeatS};
    }
    // Every other beat next to empty: the tracker split a slow beat in two.
    if (grid.bpm / 2 >= kSlowestBpm && evenness < kWeakBeatRatioForHalf)
        return {grid.bpm / 2, even >= odd ? grid.firstBeatS : grid.firstBeatS + periodS};
    return grid;
}

} // namespace corvala::analysis
