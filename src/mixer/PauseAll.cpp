#include "mixer/PauseAll.h"

#include "app/AppContext.h"
#include "audio/AudioEngine.h"
#include "automix/Automix.h"
#include "deck/DeckTicker.h"

namespace corvala::mixer {

namespace {

bool playing(const app::AppContext& context, const deck::DeckState& deck) {
    return deck.channel && context.engine.isActive(deck.channel) == audio::Activity::Playing;
}

bool namesAutomix(int code) {
    return code == 32 || code == 22 || code == 12;
}

void pauseEverything(app::AppContext& context) {
    const bool automixRunning = automix::mixTimerRunning(context);
    const int code =
        pauseAllCode(automixRunning, playing(context, context.deck(1)),
                     playing(context, context.deck(2)), context.timers.heartbeat->isActive());
    if (code != 0) deck::stopHeartbeat(context);
    if (namesAutomix(code)) automix::holdMix(context);
    context.engine.setDevice(context.outputDevice);
    context.engine.pause();
    context.mixer.pauseAllCode = code;
}

void resumeEverything(app::AppContext& context) {
    const int code = context.mixer.pauseAllCode;
    context.engine.setDevice(context.outputDevice);
    context.engine.start();
    if (code != 0) context.timers.heartbeat->start();
    if (namesAutomix(code)) automix::continueMix(context);
}

} // namespace

int pauseAllCode(bool automixRunning, bool deck1Playing, bool deck2Playing, bool playTimerOn) {
    if (!automixRunning && deck1Playing && deck2Playing) return 3;
    if (automixRunning && deck1Playing && deck2Playing) return 32;
    if (!automixRunning && playTimerOn) return 2;
    if (automixRunning && deck1Playing && !deck2Playing) return 22;
    if (!automixRunning && !deck1Playing && deck2Playing) return 1;
    if (automixRunning && !deck1Playing && deck2Playing) return 12;
    return 0; // neither deck playing, or the one state no case names: only the output pauses
}

void togglePauseAll(app::AppContext& context) {
    auto& mixer = context.mixer;
    if (!mixer.pauseAllOn)
        pauseEverything(context);
    else
        resumeEverything(context);
    mixer.pauseAllOn = !mixer.pauseAllOn;
    context.refresh();
}

} // namespace corvala::mixer
