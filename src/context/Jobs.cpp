/*
 * Starts named worker threads and tracks when each one ends. A Job joins its thread when it goes
 * away, and its shared JobEnd lets callers wait for the work without joining. Jobs keeps the ends
 * of started jobs and drops finished ones, so waitAll can wait for all of them and then let posted
 * events run.
 */
#include "context/Jobs.h"

#include "audio/ThreadName.h"
#include "context/Clock.h"

#include <algorithm>

namespace corvala::context {

void JobEnd::finish() {
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

bool JobEnd::finished() const {
    const std::lock_guard lock(mutex_);
    return finished_;
}

void JobEnd::wait() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return finished_; });
}

Job& Job::operator=(Job&& other) noexcept {
    if (this != &other) {
        // The current thread is joined first, because assigning to a joinable std::thread
        // terminates the program.
        join();
        thread_ = std::move(other.thread_);
        end_ = std::move(other.end_);
    }
    return *this;
}

Job::~Job() {
    join();
}

void Job::join() {
    if (thread_.joinable()) thread_.join();
}

void Job::wait() const {
    if (end_) end_->wait();
}

Job Jobs::start(const std::string& name, std::function<void()> work) {
    auto end = std::make_shared<JobEnd>();
    {
        const std::lock_guard lock(mutex_);
        // Finished ends are dropped here, so the list grows only with jobs that are still running.
        std::erase_if(ends_, [](const auto& e) { return e->finished(); });
        ends_.push_back(end);
    }
    // Named before its work starts: whatever watches the names sees the job from its beginning.
    std::thread thread([name, work = std::move(work), end] {
        audio::nameCurrentThread(name);
        work();
        // Marked after the work returns, so a return from wait() means the work is done while the
        // thread may still be ending; join() waits for that.
        end->finish();
    });
    return Job(std::move(thread), std::move(end));
}

std::vector<std::shared_ptr<JobEnd>> Jobs::unfinished() {
    const std::lock_guard lock(mutex_);
    std::erase_if(ends_, [](const auto& e) { return e->finished(); });
    return ends_;
}

int Jobs::running() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(ends_.begin(), ends_.end(), [](const auto& e) { return !e->finished(); }));
}

void Jobs::wait(const Job& job) {
    job.wait();
    clock_.processEvents();
}

void Jobs::waitAll() {
    // Loops because events run after a wait may start new jobs; it returns only when a pass found
    // nothing to wait for and nothing runs.
    for (;;) {
        const auto ends = unfinished();
        for (const auto& end : ends)
            end->wait();
        clock_.processEvents();
        if (ends.empty() && running() == 0) return;
    }
}

} // namespace corvala::context
