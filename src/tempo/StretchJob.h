#pragma once
// One tempo change on jobs of its own (threads started by the clock's Jobs, "stretch-job" for the
// whole track, "stretch-part" for the excerpt): the whole track (and, for a playing deck, a short
// excerpt to play meanwhile) decoded to temporary WAVs and stretched by the outside tool. The
// excerpt and the whole track run side by side, so the excerpt is ready early and the whole
// track takes no longer than alone. Each output is checked before it takes its name: a tool that
// fails, crashes or writes too little leaves no file the deck could open half-written. Each job
// alone writes its outcome, before its done flag turns true. The user-interface thread starts it,
// polls it and takes the outcome.

#include "tempo/StretchTool.h"
#include "tempo/TempWav.h"
#include "tempo/UiPost.h"

#include <atomic>
#include <optional>
#include <string>

namespace corvala::tempo {

// One file to stretch: the track decoded into `wav.target`, then stretched into `output`.
struct StretchFile {
    TempWavRequest wav;
    std::string output;
};

struct StretchRequest {
    int tempoPercent = 0;
    ToolLimit limit;
    std::optional<StretchFile> excerpt; // only for a deck that plays
    StretchFile whole;
};

struct StretchOutcome {
    bool ok = false;
    std::string failure; // why the file was not stretched
};

// Decodes and stretches one file on the calling thread; the output appears only when checked.
StretchOutcome stretchFile(audio::AudioEngine& engine, const StretchFile& file, int tempoPercent,
                           const std::atomic<bool>& cancel, const ToolLimit& limit = {});

class StretchJob {
  public:
    // Runs on jobs of `clock`, which carries the `reports` to the user-interface thread.
    StretchJob(audio::AudioEngine& engine, context::Clock& clock, StretchRequest request,
               JobReports reports = {});
    // Cancels and waits: the tools are killed, so no job outlives its owner or its files.
    ~StretchJob();
    StretchJob(const StretchJob&) = delete;
    StretchJob& operator=(const StretchJob&) = delete;

    const StretchRequest& request() const { return request_; }
    bool excerptDone() const { return excerptDone_.load(std::memory_order_acquire); }
    bool done() const { return done_.load(std::memory_order_acquire); }
    void cancel() { cancel_.store(true); }
    // Once excerptDone() / done() hold.
    const StretchOutcome& excerptOutcome() const { return excerptOutcome_; }
    const StretchOutcome& outcome() const { return outcome_; }
    // The excerpt's thread (none without an excerpt) and the whole track's, for whoever waits on
    // the clock's Jobs.
    const context::Job& excerptJob() const { return excerptJob_; }
    const context::Job& wholeJob() const { return wholeJob_; }

  private:
    StretchRequest request_;
    UiPost post_;
    JobReports reports_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> excerptDone_{false};
    std::atomic<bool> done_{false};
    StretchOutcome excerptOutcome_, outcome_;
    context::Job excerptJob_, wholeJob_; // last: they start once everything above is built
};

} // namespace corvala::tempo
