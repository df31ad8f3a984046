/*
 * Time moves only when advance() is called: the due timers fire in order, and before each one the
 * audio engine renders frames up to that timer's due time, so sound and timers stay in step. Each
 * timer adds itself to timers_ when built and takes itself out when destroyed. Tasks handed to
 * post() wait under a mutex until processEvents() runs them, which advance() does before the first
 * timer and after each one.
 */
#include "context/Clock.h"

#include "audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvala::context {

class VirtualClock::VirtualTimer : public Timer {
  public:
    VirtualTimer(VirtualClock& clock, int intervalMs, bool singleShot, std::function<void()> fn)
        : clock(clock), intervalMs(intervalMs), singleShot(singleShot), onTimeout(std::move(fn)) {
        clock.timers_.push_back(this);
    }
    // A timer destroyed inside a callback leaves timers_ here, so the scan in nextDue does not
    // meet it.
    ~VirtualTimer() override { std::erase(clock.timers_, this); }

    void start() override {
        active = true;
        // A repeating timer is due at least 1 ms later, so one with interval 0 cannot fire again
        // and again at the same instant; a single shot may fall due at once. For example, a
        // repeating interval of 0 started at 500 ms is due at 501.
        dueMs = clock.nowMs_ + std::max(intervalMs, singleShot ? 0 : 1);
        // A restart takes a new sequence number, so among timers due at the same time it fires
        // after those started before it.
        order = ++clock.sequence_;
    }
    void start(int ms) override {
        intervalMs = ms;
        start();
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    int interval() const override { return intervalMs; }

    VirtualClock& clock;
    int intervalMs;
    bool singleShot;
    std::function<void()> onTimeout;
    bool active = false;
    std::int64_t dueMs = 0;
    std::uint64_t order = 0;
};

VirtualClock::VirtualClock(audio::AudioEngine* engine) : engine_(engine) {}

VirtualClock::~VirtualClock() = default;

std::unique_ptr<Timer> VirtualClock::makeTimer(int intervalMs, bool singleShot,
                                               std::function<void()> onTimeout) {
    return std::make_unique<VirtualTimer>(*this, intervalMs, singleShot, std::move(onTimeout));
}

// Picks the earliest active timer due no later than `until`; on equal due times the lower sequence
// number, the one started first, wins.
VirtualClock::VirtualTimer* VirtualClock::nextDue(std::int64_t until) const {
    VirtualTimer* next = nullptr;
    for (VirtualTimer* timer : timers_) {
        if (!timer->active || timer->dueMs > until) continue;
        if (!next || timer->dueMs < next->dueMs ||
            (timer->dueMs == next->dueMs && timer->order < next->order))
            next = timer;
    }
    return next;
}

void VirtualClock::renderUntil(std::int64_t ms) {
    // At 44.1 frames per millisecond, 1000 ms is 44100 frames; only frames past those already
    // rendered reach the engine, so asking for an earlier time renders nothing.
    const auto frames = static_cast<std::int64_t>(std::llround(double(ms) * 44.1));
    if (engine_ && frames > framesRendered_)
        engine_->renderManual(static_cast<int>(frames - framesRendered_));
    framesRendered_ = std::max(framesRendered_, frames);
}

void VirtualClock::post(std::function<void()> task) {
    const std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(task));
}

void VirtualClock::processEvents() {
    // One at a time, unlocked: a task may post again or let events run.
    for (;;) {
        std::function<void()> task;
        {
            const std::lock_guard lock(postedMutex_);
            if (posted_.empty()) return;
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        task();
    }
}

void VirtualClock::advance(std::int64_t ms) {
    // A negative step counts as zero.
    const std::int64_t target = nowMs_ + std::max<std::int64_t>(ms, 0);
    processEvents();
    while (VirtualTimer* timer = nextDue(target)) {
        renderUntil(timer->dueMs);
        // A callback that waits may already have moved time past this due time; max keeps it from
        // going back.
        nowMs_ = std::max(nowMs_, timer->dueMs);
        // The timer is stopped or rearmed before its callback, so the callback can restart or stop
        // it, and a repeating timer's next due time counts from now.
        if (timer->singleShot)
            timer->active = false;
        else
            timer->start();
        timer->onTimeout(); // may start, stop or destroy timers, or wait (advancing time)
        processEvents();
    }
    renderUntil(target);
    nowMs_ = std::max(nowMs_, target);
}

} // namespace corvala::context
