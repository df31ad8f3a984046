/*
 * Pauses and resumes the whole output. Pausing works out a code for which decks and timers run,
 * stops those timers and the engine, and stores the code. Resuming restarts the engine and only
 * the timers that the stored code names.
 */
#include "mixer/PauseAll.h"

#include "audio/AudioEngine.h"
#include "mixer/MixerContext.h"

namespace corvala::mixer {

namespace {

bool playing(const deck::DeckState& deck) {
    return deck.streams.channel() && deck.streams.activity() == audio::Activity::Playing;
}

bool namesAutomix(int code) {
    return code == 32 || code == 22 || code == 12;
}

void pauseEverything(MixerContext& context) {
    const CrossfadeHold& crossfade = context.crossfadeHold;
    // The running check is only called when one is set; without it the automix counts as stopped.
    const bool automixRunning = crossfade.running && crossfade.running();
    const int code = pauseAllCode(automixRunning, playing(context.deck(1)),
                                  playing(context.deck(2)), context.heartbeat.isBeating());
    if (code != 0) context.heartbeat.stop();
    if (namesAutomix(code)) deck::call(crossfade.hold);
    context.engine.setDevice(context.outputDevice);
    context.engine.pause();
    context.mixer.pauseAllCode = code;
}

void resumeEverything(MixerContext& context) {
    // The code stored at pause time, not the present state, decides what restarts.
    const int code = context.mixer.pauseAllCode;
    context.engine.setDevice(context.outputDevice);
    context.engine.start();
    if (code != 0) context.heartbeat.resume();
    if (namesAutomix(code)) deck::call(context.crossfadeHold.resume);
}

} // namespace

// The order of the checks matters. With automix off and only deck 1 playing, the result is 2 only
// when the play timer is on, and 0 otherwise. With automix on and only deck 1 playing, the result
// is 22 whatever the timer says.
int pauseAllCode(bool automixRunning, bool deck1Playing, bool deck2Playing, bool playTimerOn) {
    if (!automixRunning && deck1Playing && deck2Playing) return 3;
    if (automixRunning && deck1Playing && deck2Playing) return 32;
    if (!automixRunning && playTimerOn) return 2;
    if (automixRunning && deck1Playing && !deck2Playing) return 22;
    if (!automixRunning && !deck1Playing && deck2Playing) return 1;
    if (automixRunning && !deck1Playing && deck2Playing) return 12;
    return 0; // neither deck playing, or the one state no case names: only the output pauses
}

void togglePauseAll(MixerContext& context) {
    auto& mixer = context.mixer;
    if (!mixer.pauseAllOn)
        pauseEverything(context);
    else
        resumeEverything(context);
    // The flag flips only after the work is done, so each press alternates between pause and
    // resume.
    mixer.pauseAllOn = !mixer.pauseAllOn;
    context.refresh();
}

} // namespace corvala::mixer
