#pragma once
// What the analysis of one track found: its tempo and beat grid, its key, its loudness and where
// its music ends. Plain data, written by the analysis and the cache, read by anyone.

#include <cstdint>

namespace corvala::analysis {

// A key as 0 … 23: 0 … 11 the major keys on C, C#, … B; 12 … 23 the minor keys on C, … B.
inline constexpr int kNoKey = -1;

struct TrackAnalysis {
    double bpm = 0;          // 0: no steady beat found
    double firstBeatS = 0;   // the grid's first beat; the grid is firstBeatS + n * 60 / bpm
    int key = kNoKey;        // see kNoKey
    double lufs = -70;       // EBU R128 integrated loudness; -70 (the gate) for silence
    double durationS = 0;    // the decoded length
    double audibleEndS = 0;  // the end of the last stretch that reached the audible level

    bool operator==(const TrackAnalysis&) const = default;
};

} // namespace corvala::analysis
