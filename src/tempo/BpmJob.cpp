/*
 * Writes the excerpt to a temporary WAV, runs the tool on it with "-bpm" under a limit that grows
 * with the excerpt's length, and reads the printed BPM. BpmJob runs this on a clock job, which
 * stores the outcome, then raises done under the mutex and wakes waitDone; the destructor cancels
 * and joins.
 */
#include "tempo/BpmJob.h"

namespace corvala::tempo {

BpmOutcome runBpmDetection(audio::AudioEngine& engine, const TempWavRequest& request,
                           const std::atomic<bool>& cancel, const ToolLimit& limit) {
    const TempWavResult wav = writeTempWav(engine, request, cancel);
    if (!wav.ok) return {false, 0, wav.error};
    const ToolRun run =
        runStretchTool({request.target, "-bpm"}, cancel, limit.forAudio(wav.seconds));
    if (std::string failure = toolFailure(run); !failure.empty()) return {false, 0, failure};
    // toolFailure is empty only when readBpmOutput found a number, so the dereference always has a
    // value.
    return {true, *readBpmOutput(run.output), {}};
}

BpmJob::BpmJob(audio::AudioEngine& engine, context::Clock& clock, TempWavRequest request,
               JobReports reports, ToolLimit limit)
    : source_(request.source), post_(&clock), reports_(std::move(reports)) {
    reportCaptions(request, post_, reports_);
    job_ = clock.jobs().start("bpm-job", [this, &engine, request = std::move(request), limit] {
        outcome_ = runBpmDetection(engine, request, cancel_, limit);
        {
            // Set under the lock so that a waiter that has just found done() false cannot miss the
            // notify that follows.
            const std::lock_guard lock(doneMutex_);
            done_.store(true, std::memory_order_release);
        }
        doneChanged_.notify_all();
        reportStep(post_, reports_);
    });
}

bool BpmJob::waitDone(std::chrono::milliseconds most) {
    std::unique_lock lock(doneMutex_);
    return doneChanged_.wait_for(lock, most, [this] { return done(); });
}

BpmJob::~BpmJob() {
    cancel();
    job_.join();
}

} // namespace corvala::tempo
