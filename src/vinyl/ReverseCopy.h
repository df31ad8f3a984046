#pragma once
// The reversed copy of a deck's track: a 16-bit PCM WAV (the 44-byte header of the stretch
// tool's files) holding the track's frames in reverse order, each frame intact. It is written
// on a job of its own (a thread started by the clock's Jobs, "reverse-copy") through a decode
// stream of its own; the job alone writes the outcome (before done() turns true) and the
// percentage. The user-interface thread polls its progress and takes the outcome, and loading
// another track cancels it at once.

#include "context/Jobs.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::vinyl {

struct ReverseRequest {
    std::string source; // the track
    std::string target; // the reversed copy
    bool mono = false;
};

struct ReverseOutcome {
    bool ok = false;
    std::string error;            // why there is no copy
    std::int64_t frames = 0;      // frames in the copy
    std::int64_t trackFrames = 0; // frames the track says it has
    bool shortRead() const { return ok && frames < trackFrames; }
};

// Writes the copy on the calling thread. `donePercent` follows the part decoded. The copy
// appears under its name only once it is whole; a cancel or a failed write leaves none.
ReverseOutcome writeReversedCopy(audio::AudioEngine& engine, const ReverseRequest& request,
                                 const std::atomic<bool>& cancel, std::atomic<int>& donePercent);

class ReverseJob {
  public:
    ReverseJob(audio::AudioEngine& engine, context::Jobs& jobs, ReverseRequest request);
    // Cancels and waits, so that no copy is written after its deck moved on.
    ~ReverseJob();
    ReverseJob(const ReverseJob&) = delete;
    ReverseJob& operator=(const ReverseJob&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    int donePercent() const { return percent_.load(std::memory_order_relaxed); }
    // The outcome once done() holds.
    const ReverseOutcome& outcome() const { return outcome_; }
    // The copy's thread, for whoever waits on the clock's Jobs.
    const context::Job& job() const { return job_; }

  private:
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> percent_{0};
    ReverseOutcome outcome_;
    context::Job job_; // last: it starts once everything above is built
};

} // namespace corvala::vinyl
