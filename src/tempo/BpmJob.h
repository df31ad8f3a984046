#pragma once
// One BPM detection on a job of its own (a thread started by the clock's Jobs, "bpm-job"): the
// excerpt written to a temporary WAV, the stretch tool run on it, its output read. The job alone
// writes the outcome, before done() turns true. The user-interface thread starts it, asks whether
// it is done and takes the outcome; the heartbeat, the other deck and the meters run on meanwhile.

#include "tempo/StretchTool.h"
#include "tempo/TempWav.h"
#include "tempo/UiPost.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace corvala::tempo {

struct BpmOutcome {
    bool found = false;
    float toolBpm = 0;   // as the tool printed it, before normalising
    std::string failure; // why none was found
};

// Writes the excerpt and runs the tool on it, on the calling thread.
BpmOutcome runBpmDetection(audio::AudioEngine& engine, const TempWavRequest& request,
                           const std::atomic<bool>& cancel, const ToolLimit& limit = {});

class BpmJob {
  public:
    // Runs on a job of `clock`, which carries the `reports` to the user-interface thread.
    BpmJob(audio::AudioEngine& engine, context::Clock& clock, TempWavRequest request,
           JobReports reports = {}, ToolLimit limit = {});
    // Cancels and waits: the tool is killed, so no job outlives its owner or its file.
    ~BpmJob();
    BpmJob(const BpmJob&) = delete;
    BpmJob& operator=(const BpmJob&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    // Up to `most`, or less when the job ends meanwhile; whether it is done.
    bool waitDone(std::chrono::milliseconds most);
    void cancel() { cancel_.store(true); }
    // The outcome once done() holds.
    const BpmOutcome& outcome() const { return outcome_; }
    const std::string& source() const { return source_; }
    // The detection's thread, for whoever waits on the clock's Jobs.
    const context::Job& job() const { return job_; }

  private:
    std::string source_;
    UiPost post_;
    JobReports reports_;
    std::atomic<bool> cancel_{false};
    std::mutex doneMutex_;
    std::condition_variable doneChanged_;
    std::atomic<bool> done_{false};
    BpmOutcome outcome_;
    context::Job job_; // last: it starts once everything above is built
};

} // namespace corvala::tempo
