#pragma once
// The program's worker threads: the waveform scans, BPM detection, the stretch and the reversed
// copy. Each starts here, under the clock, so that whoever holds the clock can wait for them to
// end: a test on the virtual clock waits for a job instead of guessing how long it takes, and
// nothing depends on how fast the system schedules a worker. In the program a job is a plain
// thread, as it would be without this service. The engine's own threads are not jobs.
//
// Threads. start(), wait(), waitAll() and running() belong to the user-interface thread (the
// thread that runs the clock's posted tasks). A Job belongs to its owner, who must end it
// (join, or destroy it) before anything its work reads goes away, the engine first of all.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvala::context {

class Clock;

// One job's end, shared by the worker, its handle and the service.
class JobEnd {
  public:
    // The worker, after its work returned.
    void finish();
    bool finished() const;
    void wait() const;

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool finished_ = false;
};

// A running job, handled like a joinable thread: joined when it is destroyed or overwritten.
class Job {
  public:
    Job() = default; // no job: finished, nothing to join
    Job(Job&&) noexcept = default;
    Job& operator=(Job&& other) noexcept;
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Whether the work has returned; what it wrote before is then visible to the caller.
    bool finished() const { return !end_ || end_->finished(); }
    bool joinable() const { return thread_.joinable(); }
    // Waits for the work to return and ends the thread. Owner only.
    void join();
    // Waits for the work to return, leaving the thread to its owner. Any thread but the worker.
    void wait() const;

  private:
    friend class Jobs;
    Job(std::thread thread, std::shared_ptr<JobEnd> end)
        : thread_(std::move(thread)), end_(std::move(end)) {}

    std::thread thread_;
    std::shared_ptr<JobEnd> end_;
};

class Jobs {
  public:
    explicit Jobs(Clock& clock) : clock_(clock) {}
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    // Runs `work` on a new thread called `name` (the kernel keeps 15 characters of it; tools that
    // watch the program find its workers by these names, so each says what it does).
    Job start(const std::string& name, std::function<void()> work);

    // How many jobs have not yet returned.
    int running() const;
    // Waits for `job` to return, then runs the tasks the clock holds, so that what the job
    // posted on its way (its reports, its results) has been applied when this returns.
    void wait(const Job& job);
    // Waits the same way until no job runs, including jobs that those tasks started.
    void waitAll();

  private:
    // The ends of the jobs that have not returned yet, as far as anyone looked.
    std::vector<std::shared_ptr<JobEnd>> unfinished();

    Clock& clock_;
    mutable std::mutex mutex_;
    mutable std::vector<std::shared_ptr<JobEnd>> ends_;
};

} // namespace corvala::context
