#pragma once
// The beat side of the analysis: the onset detection function over the whole track, then the
// Queen Mary tempo tracker's beats, fitted with one constant grid. Fed the decoded frames in order;
// finish() once at the end. One thread at a time.

#include "analysis/BeatGrid.h"
#include "analysis/OnsetFunction.h"

#include <vector>

namespace corvala::analysis {

class BeatAnalyser {
  public:
    explicit BeatAnalyser(int sampleRate) : onset_(sampleRate) {}

    void add(const float* interleaved, int frames, int channels) {
        onset_.add(interleaved, frames, channels);
    }
    // The tracker's beats and the grid fitted to them.
    BeatGrid finish();
    // The tracker's beats as it gives them, in seconds (after finish()).
    const std::vector<double>& trackerBeatsS() const { return beatsS_; }

  private:
    OnsetFunction onset_;
    std::vector<double> beatsS_;
};

// The Queen Mary tracker's beats in the detection function `df` (one value per `hop` frames at
// `rate`), in hops from its first value; the tracker reads the function `pairs` values at a time.
std::vector<double> trackBeats(const std::vector<double>& df, int rate, int hop, int pairs = 1);

} // namespace corvala::analysis
