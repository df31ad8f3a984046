#pragma once
// The heartbeat (40 ms at start) that drives the position ticks, its 500 ms watchdog that starts it
// again after an operation stopped it, and the 250 ms delayed restart. User-interface thread only.
//
// The heartbeat knows nothing of decks or mixes: the subsystems that act on each beat register
// with it, in the order they are to run, and tell it whether anything sounds and whether a
// crossfade holds it (a running crossfade drives the displays itself).

#include "context/Clock.h"

#include <functional>
#include <memory>
#include <vector>

namespace corvala::context {

class Heartbeat {
  public:
    explicit Heartbeat(Clock& clock);

    // Runs on every beat, after those registered before it; true when it found something
    // sounding, which keeps the heartbeat going even if it has stopped since.
    void onBeat(std::function<bool()> work);
    // What keeps the heartbeat going: true while anything sounds.
    void setSounding(std::function<bool()> sounding);
    // True while a crossfade drives the displays: the heartbeat then stops after its beat and
    // operations that end leave the watchdog alone.
    void setHeld(std::function<bool()> held);
    // Runs after every beat, whatever it did: the views repaint.
    void setAfterBeat(std::function<void()> afterBeat);

    // Starts beating when anything sounds.
    void start();
    // Starts beating unconditionally (a caller that stopped it puts it back as it was).
    void resume();
    // Stops the heartbeat, its watchdog and the delayed restart, and lets pending events run.
    void stop();
    // Stops the beat alone.
    void pause();
    // The watchdog starts the heartbeat 500 ms from now.
    void enableWatchdog();
    // The same, unless a crossfade holds the heartbeat.
    void enableWatchdogUnlessHeld();
    void disableWatchdog();
    // The heartbeat starts 250 ms from now.
    void startDelayedRestart();
    // The time between beats from the next start on; a running heartbeat takes it at once.
    void setPeriodMs(int periodMs);
    int periodMs() const { return periodMs_; }

    bool isBeating() const;
    bool watchdogArmed() const;
    bool held() const { return held_ && held_(); }

    // One beat, as the timer runs it.
    void beat();

  private:
    bool sounding() const { return sounding_ && sounding_(); }

    Clock& clock_;
    std::vector<std::function<bool()>> work_;
    std::function<bool()> sounding_, held_;
    std::function<void()> afterBeat_;
    int periodMs_;
    std::unique_ptr<Timer> beat_;           // every periodMs_
    std::unique_ptr<Timer> watchdog_;       // 500 ms, one shot
    std::unique_ptr<Timer> delayedRestart_; // 250 ms, one shot
};

} // namespace corvala::context
