#pragma once
// A constant beat grid fitted to a tracker's beats: one tempo for the whole track and the time of
// its first beat. Rests and missed beats are bridged (a gap counts as the whole beats it spans);
// beats far off the fitted line are dropped and the line fitted again.

#include <vector>

namespace corvala::analysis {

struct BeatGrid {
    double bpm = 0;        // 0: too few beats for a grid
    double firstBeatS = 0; // the first grid beat at or after the start of the track
};

// The tempo of the median beat interval: what the tracker's own beats say, with no grid.
double medianIntervalBpm(const std::vector<double>& beatsS);

// The least-squares grid through `beatsS` (seconds, ascending).
BeatGrid fitGrid(const std::vector<double>& beatsS);

// An onset detection function: value i belongs to the time startS + i * hopS.
struct OnsetCurve {
    const std::vector<double>& values;
    double hopS;
    double startS;
};

// Whether the onsets fall on the grid's beats rather than anywhere (a tone, noise): the tracker
// gives beats for anything.
bool clearBeat(const BeatGrid& grid, const OnsetCurve& onset);

// Chooses between the grid and the grids at half and double its tempo (the classic octave
// errors of a tracker), from the onset strength found on each grid's beats and between them.
BeatGrid chooseMetricalLevel(const BeatGrid& grid, const OnsetCurve& onset);

} // namespace corvala::analysis
