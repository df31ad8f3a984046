#pragma once
// Every timer of the program comes from one Clock. In the program it is Qt's timers and the
// wall clock; in tests and in the offline renderer it is a virtual clock that renders exactly
// as much audio as the time it advances, so ticks, triggers and crossfades run in audio time.
// The clock also starts the program's worker threads (Jobs), so that its holder can wait for them.

#include "context/Jobs.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::context {

class Timer {
  public:
    virtual ~Timer() = default;
    virtual void start() = 0; // (re)starts with the current interval
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;
};

class Clock {
  public:
    Clock() = default;
    virtual ~Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // The worker threads; each must be ended by its owner before the clock goes away.
    Jobs& jobs() { return jobs_; }
    // A stopped timer; `singleShot` timers stop after firing once.
    virtual std::unique_ptr<Timer> makeTimer(int intervalMs, bool singleShot,
                                             std::function<void()> onTimeout) = 0;
    virtual std::int64_t nowMs() const = 0;
    // A blocking wait of the user-interface thread.
    virtual void wait(int ms) = 0;
    // Lets pending user-interface events run.
    virtual void processEvents() = 0;
    // Any thread: runs `task` on the user-interface thread soon, after what was posted before it.
    // Never blocks, so a worker can report its steps without waiting for the window.
    virtual void post(std::function<void()> task) = 0;

  private:
    Jobs jobs_{*this};
};

// Qt's timers and the wall clock.
std::unique_ptr<Clock> makeQtClock();

// Time that moves only when told to, rendering the engine's manual clock along with it.
class VirtualClock : public Clock {
  public:
    explicit VirtualClock(audio::AudioEngine* engine = nullptr);
    ~VirtualClock() override;

    std::unique_ptr<Timer> makeTimer(int intervalMs, bool singleShot,
                                     std::function<void()> onTimeout) override;
    std::int64_t nowMs() const override { return nowMs_; }
    void wait(int ms) override { advance(ms); }
    // Runs what was posted so far.
    void processEvents() override;
    void post(std::function<void()> task) override;

    // Moves time on by `ms`, firing every timer that falls due on the way, in time order; what
    // was posted runs first and before each timer.
    void advance(std::int64_t ms);

  private:
    class VirtualTimer;
    VirtualTimer* nextDue(std::int64_t until) const;
    void renderUntil(std::int64_t ms);

    audio::AudioEngine* engine_;
    std::int64_t nowMs_ = 0;
    std::int64_t framesRendered_ = 0;
    std::uint64_t sequence_ = 0;
    std::vector<VirtualTimer*> timers_;
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
};

} // namespace corvala::context
