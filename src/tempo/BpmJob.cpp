#include "tempo/BpmJob.h"

#include "audio/ThreadName.h"

namespace corvala::tempo {

BpmOutcome runBpmDetection(audio::AudioEngine& engine, const TempWavRequest& request,
                           const std::atomic<bool>& cancel) {
    const TempWavResult wav = writeTempWav(engine, request, cancel);
    if (!wav.ok) return {false, 0, wav.error};
    const ToolRun run = runStretchTool({request.target, "-bpm"}, cancel);
    if (std::string failure = toolFailure(run); !failure.empty()) return {false, 0, failure};
    return {true, *readBpmOutput(run.output), {}};
}

BpmJob::BpmJob(audio::AudioEngine& engine, TempWavRequest request)
    : source_(request.source), thread_([this, &engine, request = std::move(request)] {
          outcome_ = runBpmDetection(engine, request, cancel_);
          done_.store(true, std::memory_order_release);
      }) {
    audio::nameThread(thread_, "bpm-job");
}

BpmJob::~BpmJob() {
    cancel();
    thread_.join();
}

} // namespace corvala::tempo
