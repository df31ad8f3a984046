#pragma once
// One BPM detection on a thread of its own: the excerpt written to a temporary WAV, the stretch
// tool run on it, its output read. The user-interface thread starts it, asks whether it is done
// and takes the outcome; the heartbeat, the other deck and the meters run on meanwhile.

#include "tempo/StretchTool.h"
#include "tempo/TempWav.h"

#include <atomic>
#include <string>
#include <thread>

namespace corvala::tempo {

struct BpmOutcome {
    bool found = false;
    float toolBpm = 0;   // as the tool printed it, before normalising
    std::string failure; // why none was found
};

// Writes the excerpt and runs the tool on it, on the calling thread.
BpmOutcome runBpmDetection(audio::AudioEngine& engine, const TempWavRequest& request,
                           const std::atomic<bool>& cancel);

class BpmJob {
  public:
    BpmJob(audio::AudioEngine& engine, TempWavRequest request);
    // Cancels and waits: the tool is killed, so no job outlives its owner or its file.
    ~BpmJob();
    BpmJob(const BpmJob&) = delete;
    BpmJob& operator=(const BpmJob&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    void cancel() { cancel_.store(true); }
    // The outcome once done() holds.
    const BpmOutcome& outcome() const { return outcome_; }
    const std::string& source() const { return source_; }

  private:
    std::string source_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    BpmOutcome outcome_;
    std::thread thread_;
};

} // namespace corvala::tempo
