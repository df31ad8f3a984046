/*
 * Builds the automix's context on the mixer's and hooks the automix into the heartbeat and
 * pause-all.
 */
#include "automix/AutomixContext.h"

#include "automix/Automix.h"
#include "automix/AutomixTriggers.h"
#include "automix/SlideTime.h"

namespace corvala::automix {

AutomixContext::AutomixContext(audio::AudioEngine& engine, context::Clock& clock)
    : mixer::MixerContext(engine, clock) {
    // The heartbeat rests while a crossfade's timer drives the displays.
    heartbeat.setHeld([this] { return automix.mixInProgress; });
    // Pause-all's query, hold and resume, which keep the ramp's progress.
    crossfadeHold = {[this] { return mixTimerRunning(*this); }, [this] { holdMix(*this); },
                     [this] { continueMix(*this); }};
}

} // namespace corvala::automix
