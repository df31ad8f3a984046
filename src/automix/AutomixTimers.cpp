#include "automix/AutomixTimers.h"

#include "app/AppContext.h"
#include "automix/MixFinish.h"
#include "automix/MixRamp.h"
#include "deck/DeckTicker.h"

namespace corvala::automix {

namespace {
constexpr int kMixTickMs = 1;
constexpr int kNextSongMs = 500;
constexpr int kDisplayRestartMs = 500;
constexpr int kSlidePanelMs = 1000;

AutomixState& withTimers(app::AppContext& context) {
    AutomixState& a = context.automix;
    if (a.mixTimer) return a;
    auto& clock = context.clock;
    a.mixTimer = clock.makeTimer(kMixTickMs, false, [&context] { tickMix(context); });
    a.nextSongTimer = clock.makeTimer(kNextSongMs, true, [&context] { loadNextSong(context); });
    a.displayRestart = clock.makeTimer(kDisplayRestartMs, true, [&context] {
        deck::startHeartbeat(context);
        deck::enableWatchdog(context);
    });
    a.slidePanelHide = clock.makeTimer(kSlidePanelMs, true, [&context] {
        context.automix.slidePanelShown = false;
        context.refresh();
    });
    return a;
}
} // namespace

app::Timer& mixTimer(app::AppContext& context) {
    return *withTimers(context).mixTimer;
}

app::Timer& nextSongTimer(app::AppContext& context) {
    return *withTimers(context).nextSongTimer;
}

app::Timer& displayRestartTimer(app::AppContext& context) {
    return *withTimers(context).displayRestart;
}

app::Timer& slidePanelTimer(app::AppContext& context) {
    return *withTimers(context).slidePanelHide;
}

int rampProgress(const app::AppContext& context) {
    const AutomixState& a = context.automix;
    if (!a.rampCounting) return a.progressBase;
    return a.progressBase + static_cast<int>(context.clock.nowMs() - a.resumedAtMs);
}

void countRampFrom(app::AppContext& context, int progressMs) {
    AutomixState& a = context.automix;
    a.progressBase = progressMs;
    a.resumedAtMs = context.clock.nowMs();
    a.rampCounting = true;
}

} // namespace corvala::automix
