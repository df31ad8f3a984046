#pragma once
// The analysis of tracks (tempo, grid, key, loudness, end of the music) in the background, for the
// decks' loads and the library's adds. Paths wait in a queue; one job, "analysis-work", takes
// them in turn, answers from the store when the file was analysed before and otherwise analyses
// it and stores the result. Each result is handed to `analysed` on the user-interface thread.
//
// Threads. request(), find(), stop() and the destructor belong to the user-interface thread;
// `analysed` runs there. The job touches only the queue, the store and its own decoder.

#include "analysis/AnalysisCache.h"
#include "analysis/TrackAnalysis.h"
#include "context/Clock.h"
#include "context/Jobs.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace corvala::program {

class TrackAnalyses {
  public:
    // `storePath` names the store when the first track is queued (the data folder is settled
    // by then).
    TrackAnalyses(context::Clock& clock, std::function<std::string()> storePath);
    // Stops the job; the track it was analysing is left for another time.
    ~TrackAnalyses();
    TrackAnalyses(const TrackAnalyses&) = delete;
    TrackAnalyses& operator=(const TrackAnalyses&) = delete;

    // Queues `path` unless it is queued or known; starts the job when none runs.
    void request(const std::string& path);
    // The analysis of `path` as far as this program has it (analysed or read from the store).
    const analysis::TrackAnalysis* find(const std::string& path) const;
    void stop();

    std::function<void(const std::string& path, const analysis::TrackAnalysis&)> analysed;
    const context::Job& job() const { return job_; }

  private:
    struct Shared {
        std::mutex mutex;
        std::deque<std::string> queue;
        bool working = false; // a job runs and will look at the queue again
        std::atomic<bool> stopping{false};
    };
    void startJob();
    void take(const std::string& path, const analysis::TrackAnalysis& track);

    context::Clock& clock_;
    std::function<std::string()> storePath_;
    std::shared_ptr<analysis::AnalysisCache> cache_; // made with the first request
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::map<std::string, analysis::TrackAnalysis> known_;
    // What the job posts carries this; a post that lands after we are gone does nothing.
    std::shared_ptr<TrackAnalyses*> self_ = std::make_shared<TrackAnalyses*>(this);
    context::Job job_;
};

} // namespace corvala::program
