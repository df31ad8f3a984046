/*
 * Creates the automix engine's four timers on first use and measures the crossfade ramp in clock
 * time. While counting, progress is a base plus the time since counting resumed. The ramp length
 * is the slide time capped by a limit taken from the outgoing deck's remaining audio.
 */
#include "automix/AutomixTimers.h"

#include "audio/AudioEngine.h"
#include "automix/AutomixContext.h"
#include "automix/MixFinish.h"
#include "automix/MixRamp.h"
#include "deck/DeckTicker.h"

#include <algorithm>
#include <cmath>

namespace corvala::automix {

namespace {
// The crossfade's own slide runs in the engine; the tick only follows it, at the pace of the
// displays' heartbeat.
constexpr int kMixTickMs = 40;
constexpr int kNextSongMs = 500;
constexpr int kDisplayRestartMs = 500;
constexpr int kSlidePanelMs = 1000;

// Every timer getter comes here. The mix timer's presence marks all four as made. Their callbacks
// hold the context by reference, and the context owns them.
AutomixState& withTimers(AutomixContext& context) {
    AutomixState& a = context.automix;
    if (a.mixTimer) return a;
    auto& clock = context.clock;
    a.mixTimer = clock.makeTimer(kMixTickMs, false, [&context] { tickMix(context); });
    a.nextSongTimer = clock.makeTimer(kNextSongMs, true, [&context] { loadNextSong(context); });
    a.displayRestart = clock.makeTimer(kDisplayRestartMs, true, [&context] {
        context.heartbeat.start();
        context.heartbeat.enableWatchdog();
    });
    a.slidePanelHide = clock.makeTimer(kSlidePanelMs, true, [&context] {
        context.automix.slidePanelShown = false;
        context.refresh();
    });
    return a;
}
} // namespace

context::Timer& mixTimer(AutomixContext& context) {
    return *withTimers(context).mixTimer;
}

void startMixTimer(AutomixContext& context) {
    const int left = rampLength(context) - rampProgress(context);
    // Waits a full tick or until the ramp ends, whichever is sooner. With 8000 ms to cover and
    // 7990 done, the wait is 10 ms. It is never under 1 ms.
    mixTimer(context).start(std::clamp(left, 1, kMixTickMs));
}

context::Timer& nextSongTimer(AutomixContext& context) {
    return *withTimers(context).nextSongTimer;
}

context::Timer& displayRestartTimer(AutomixContext& context) {
    return *withTimers(context).displayRestart;
}

context::Timer& slidePanelTimer(AutomixContext& context) {
    return *withTimers(context).slidePanelHide;
}

int rampProgress(const AutomixContext& context) {
    const AutomixState& a = context.automix;
    // Not counting means the progress stays frozen at its base.
    if (!a.rampCounting) return a.progressBase;
    // With a base of 3000 and counting resumed at 10000, a clock reading of 10500 gives 3500.
    return a.progressBase + static_cast<int>(context.clock.nowMs() - a.resumedAtMs);
}

void countRampFrom(AutomixContext& context, int progressMs) {
    AutomixState& a = context.automix;
    a.progressBase = progressMs;
    a.resumedAtMs = context.clock.nowMs();
    a.rampCounting = true;
}

int rampLength(const AutomixContext& context) {
    // A slide of 8000 ms and a 5000 ms limit give a 5000 ms ramp.
    return std::min(context.automix.automixFadeMs, context.automix.rampLimitMs);
}

void limitRampTo(AutomixContext& context, const deck::DeckState& deck) {
    AutomixState& a = context.automix;
    // Without a channel, or when reversed or not sounding, the full slide time applies. A deck
    // that ended by itself gives 0.
    a.rampLimitMs = std::numeric_limits<int>::max();
    const audio::Handle channel = deck.streams.channel();
    if (endedByItself(deck)) a.rampLimitMs = 0;
    if (!channel || deck.reversePlaying || !deck::deckSounding(deck)) return;
    auto& engine = context.engine;
    const std::int64_t left = engine.length(channel) - engine.position(channel);
    const double seconds = engine.bytesToSeconds(channel, std::max<std::int64_t>(left, 0));
    if (seconds >= 0) a.rampLimitMs = static_cast<int>(std::lround(seconds * 1000.0));
}

} // namespace corvala::automix
