#pragma once
// The waveform scan of one deck: loading another track starts a new scan, and the one still
// running for the old track is stopped first, so two scans of a deck never run together and
// an old scan can never write into the new track's levels (each scan has its own arrays).
//
// Threads. Owned and called by the user-interface thread. startWaveScan and stop wait for the
// old scan's thread (at most one level reading, or the opening of its file).

#include "wave/WaveScan.h"

#include <memory>

namespace corvala::wave {

class WaveScanner {
  public:
    WaveScanner(audio::AudioEngine& engine, context::Jobs& jobs) : engine_(engine), jobs_(jobs) {}

    // Stops the deck's current scan and starts one of `request`. The old scan, if someone
    // still holds it, keeps the entries it reached, with state Aborted (or its final state).
    std::shared_ptr<const WaveScan> startWaveScan(ScanRequest request);
    void stop();
    // The deck's latest scan; null before the first.
    std::shared_ptr<const WaveScan> current() const { return current_; }

  private:
    audio::AudioEngine& engine_;
    context::Jobs& jobs_;
    std::shared_ptr<WaveScan> current_;
};

} // namespace corvala::wave
