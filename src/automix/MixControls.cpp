// What the DJ does to a running automix: pause it, switch it, or take over by hand.
#include "automix/Automix.h"

#include "automix/AutomixContext.h"
#include "automix/AutomixTimers.h"
#include "automix/MixFinish.h"
#include "automix/MixRamp.h"

#include <algorithm>

namespace corvala::automix {

bool mixTimerRunning(const AutomixContext& context) {
    return context.automix.mixTimer && context.automix.mixTimer->isActive();
}

namespace {
// The engine's slides stop where the ramp stands now.
void stopSlides(AutomixContext& context, int progressMs) {
    const int fadeMs = rampLength(context);
    if (context.automix.mixRunning && fadeMs > 0)
        slideVolumes(context, std::min(1.0, double(progressMs) / fadeMs), 0);
}
} // namespace

// The slides take up from where they stopped on continueMix.
void holdMix(AutomixContext& context) {
    AutomixState& a = context.automix;
    a.mixProgress = rampProgress(context);
    a.progressBase = a.mixProgress;
    a.rampCounting = false;
    mixTimer(context).stop();
    context.automix.mixInProgress = false;
    stopSlides(context, a.mixProgress);
}

void continueMix(AutomixContext& context) {
    AutomixState& a = context.automix;
    if (!a.mixRunning || a.mixPaused) return;
    countRampFrom(context, a.progressBase);
    context.automix.mixInProgress = true;
    const int fadeMs = rampLength(context);
    if (fadeMs > 0)
        slideVolumes(context, std::min(1.0, double(a.progressBase) / fadeMs),
                     std::max(0, fadeMs - a.progressBase));
    startMixTimer(context);
}

void pauseMix(AutomixContext& context) {
    AutomixState& a = context.automix;
    if (a.requestBusy || !a.mixRunning) return;
    a.requestBusy = true;
    if (!a.mixPaused) {
        holdMix(context);
        a.mixPaused = true;
        a.cueViewRed = false;
        context.heartbeat.enableWatchdog(); // the decks play on: their displays with them
    } else {
        a.mixPaused = false;
        a.cueViewRed = true;
        continueMix(context);
    }
    a.requestBusy = false;
    context.refresh();
}

void toggleAutomix(AutomixContext& context) {
    context.automix.automixOn = !context.automix.automixOn;
    context.refresh();
}

void toggleRandom(AutomixContext& context) {
    context.automix.randomOrder = !context.automix.randomOrder;
    context.refresh();
}

void takeOverManually(AutomixContext& context) {
    AutomixState& a = context.automix;
    if (!a.mixPaused) stopSlides(context, rampProgress(context));
    mixTimer(context).stop();
    a.mixRunning = false;
    a.mixPaused = false;
    a.rampCounting = false;
    a.cueViewRed = false;
    context.automix.mixInProgress = false;
    for (auto& mixer : context.mixer.decks)
        mixer.faderRed = false;
    context.statusLine = context.statusLine2 = "Manual Mix...";
    context.refresh();
}

void pauseRamp(AutomixContext& context) {
    const AutomixState& a = context.automix;
    if (a.mixRunning && !a.mixPaused) pauseMix(context);
}

void releaseSpentHold(AutomixContext& context) {
    const AutomixState& a = context.automix;
    if (!a.mixRunning || !a.mixPaused) return;
    // Either song ending leaves the hold with nothing on air worth holding: the incoming one
    // would leave only the outgoing one's faded level, and its successor waits for the ramp.
    if (endedByItself(outgoingDeck(context)) || endedByItself(incomingDeck(context)))
        pauseMix(context);
}

} // namespace corvala::automix
