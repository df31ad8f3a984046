#include "program/TrackAnalyses.h"

#include "analysis/AnalyseTrack.h"

#include <algorithm>

namespace corvala::program {

namespace {

// The next queued path, or nothing when the queue is empty or the service is stopping; then the
// job is over, and says so under the same lock as the queue, so a path queued after this look
// starts a new job.
template <typename Shared> std::optional<std::string> nextPath(Shared& shared) {
    std::lock_guard lock(shared.mutex);
    if (shared.queue.empty() || shared.stopping) {
        shared.working = false;
        return std::nullopt;
    }
    std::string path = std::move(shared.queue.front());
    shared.queue.pop_front();
    return path;
}

// The file's analysis from the store, or made now and stored.
std::optional<analysis::TrackAnalysis> analyseOnce(analysis::AnalysisCache& cache,
                                                   const std::string& path,
                                                   const std::atomic<bool>& stopping) {
    if (auto stored = cache.find(path)) return stored;
    // Stamped before the decode: a file changed while it is read is analysed again next time.
    const auto stamp = analysis::stampOf(path);
    if (!stamp) return std::nullopt;
    std::string error;
    auto track = analysis::analyseTrack(path, error, &stopping);
    if (track) cache.store(path, *stamp, *track);
    return track;
}

} // namespace

TrackAnalyses::TrackAnalyses(context::Clock& clock, std::function<std::string()> storePath)
    : clock_(clock), storePath_(std::move(storePath)) {}

TrackAnalyses::~TrackAnalyses() {
    stop();
    *self_ = nullptr;
}

void TrackAnalyses::stop() {
    shared_->stopping = true;
    if (job_.joinable()) job_.join();
    std::lock_guard lock(shared_->mutex);
    shared_->queue.clear();
    shared_->working = false;
    shared_->stopping = false;
}

void TrackAnalyses::request(const std::string& path) {
    if (path.empty() || known_.count(path)) return;
    std::lock_guard lock(shared_->mutex);
    auto& queue = shared_->queue;
    if (std::find(queue.begin(), queue.end(), path) != queue.end()) return;
    queue.push_back(path);
    if (shared_->working) return;
    shared_->working = true;
    if (!cache_) cache_ = std::make_shared<analysis::AnalysisCache>(storePath_());
    startJob();
}

const analysis::TrackAnalysis* TrackAnalyses::find(const std::string& path) const {
    const auto it = known_.find(path);
    return it == known_.end() ? nullptr : &it->second;
}

void TrackAnalyses::startJob() {
    // Replacing the job joins the one before, which has said it is over (it may still be
    // returning).
    job_ = clock_.jobs().start("analysis-work", [shared = shared_, cache = cache_,
                                                 &clock = clock_, self = self_] {
        while (const auto path = nextPath(*shared)) {
            const auto track = analyseOnce(*cache, *path, shared->stopping);
            if (!track) continue;
            clock.post([self, path = *path, track = *track] {
                if (*self) (*self)->take(path, track);
            });
        }
    });
}

void TrackAnalyses::take(const std::string& path, const analysis::TrackAnalysis& track) {
    known_[path] = track;
    if (analysed) analysed(path, track);
}

} // namespace corvala::program
