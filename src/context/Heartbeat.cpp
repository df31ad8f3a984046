/*
 * Runs the registered work on a repeating beat timer. It has two one-shot timers, the watchdog and
 * the delayed restart, and both go through start(), so they restart the beat only when something
 * sounds. Each beat stops its own timer and the watchdog, runs the work, and restarts only while
 * something sounds and no crossfade holds it.
 */
#include "context/Heartbeat.h"

namespace corvala::context {

namespace {
constexpr int kHeartbeatMs = 40;
constexpr int kWatchdogMs = 500;
constexpr int kDelayedRestartMs = 250;
} // namespace

Heartbeat::Heartbeat(Clock& clock)
    : clock_(clock), periodMs_(kHeartbeatMs),
      beat_(clock.makeTimer(kHeartbeatMs, false, [this] { beat(); })),
      watchdog_(clock.makeTimer(kWatchdogMs, true, [this] { start(); })),
      delayedRestart_(clock.makeTimer(kDelayedRestartMs, true, [this] { start(); })) {}

void Heartbeat::onBeat(std::function<bool()> work) {
    work_.push_back(std::move(work));
}

void Heartbeat::setSounding(std::function<bool()> sounding) {
    sounding_ = std::move(sounding);
}

void Heartbeat::setHeld(std::function<bool()> held) {
    held_ = std::move(held);
}

void Heartbeat::setAfterBeat(std::function<void()> afterBeat) {
    afterBeat_ = std::move(afterBeat);
}

void Heartbeat::start() {
    if (sounding()) beat_->start(periodMs_);
}

void Heartbeat::resume() {
    beat_->start(periodMs_);
}

void Heartbeat::stop() {
    delayedRestart_->stop();
    watchdog_->stop();
    beat_->stop();
    clock_.processEvents();
}

void Heartbeat::pause() {
    beat_->stop();
}

void Heartbeat::enableWatchdog() {
    watchdog_->start();
}

void Heartbeat::enableWatchdogUnlessHeld() {
    if (!held()) watchdog_->start();
}

void Heartbeat::disableWatchdog() {
    watchdog_->stop();
}

void Heartbeat::startDelayedRestart() {
    delayedRestart_->start();
}

void Heartbeat::setPeriodMs(int periodMs) {
    periodMs_ = periodMs;
    // A running beat takes the new period at once; a stopped one takes it on its next start.
    if (beat_->isActive()) beat_->start(periodMs_);
}

bool Heartbeat::isBeating() const {
    return beat_->isActive();
}

bool Heartbeat::watchdogArmed() const {
    return watchdog_->isActive();
}

void Heartbeat::beat() {
    beat_->stop();
    watchdog_->stop();
    bool anySounding = false;
    // Each work runs even after an earlier one reported sound, because the call stands before ||
    // and is never skipped.
    for (const auto& work : work_)
        anySounding = work() || anySounding;
    // A held heartbeat stops here, and the crossfade's own updates drive the displays.
    if ((anySounding || sounding()) && !held()) beat_->start(periodMs_);
    enableWatchdogUnlessHeld();
    if (afterBeat_) afterBeat_();
}

} // namespace corvala::context
