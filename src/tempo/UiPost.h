#pragma once
// A worker's way to the user-interface thread: what it posts runs there through the clock's
// queue, in order, without the worker waiting. What arrives after its owner (the job) was
// destroyed is dropped: a job the user ended must not put its captions back up.

#include "context/Clock.h"
#include "tempo/TempWav.h"

#include <functional>
#include <memory>
#include <string>

namespace corvala::tempo {

class UiPost {
  public:
    // No clock: posts nothing (a job run without a window to tell).
    explicit UiPost(context::Clock* clock = nullptr) : clock_(clock) {}
    UiPost(const UiPost&) = delete;
    UiPost& operator=(const UiPost&) = delete;

    // Any thread.
    void operator()(std::function<void()> task) const {
        if (!clock_) return;
        clock_->post([alive = std::weak_ptr<const bool>(alive_), task = std::move(task)] {
            if (alive.lock()) task();
        });
    }

  private:
    context::Clock* clock_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

// What a job tells the user-interface thread as it goes. Both run there, through the job's UiPost.
struct JobReports {
    // Each caption of one of its temporary WAVs (TempWavRequest::caption), with that write's mode.
    std::function<void(WavMode mode, const std::string& caption)> caption;
    // A part of the job ended (the excerpt's stretch, the whole job): worth a look at once rather
    // than on the next poll.
    std::function<void()> stepped;
};

// Points `request`'s captions at `reports`, posted through `post`.
inline void reportCaptions(TempWavRequest& request, const UiPost& post, const JobReports& reports) {
    if (!reports.caption) return;
    request.caption = [&post, report = reports.caption,
                       mode = request.mode](const std::string& text) {
        post([report, mode, text] { report(mode, text); });
    };
}

// Tells the user-interface thread that a part of the job ended.
inline void reportStep(const UiPost& post, const JobReports& reports) {
    if (reports.stepped) post(reports.stepped);
}

} // namespace corvala::tempo
