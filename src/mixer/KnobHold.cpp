/*
 * Holding a knob stops the heartbeat and shows the readout; releasing hides it and re-enables the
 * heartbeat's watchdog.
 */
#include "mixer/KnobHold.h"

#include "mixer/MixerContext.h"

namespace corvala::mixer {

void holdKnob(MixerContext& context) {
    context.heartbeat.stop();
    context.mixer.readoutShown = true;
    context.refresh();
}

void releaseKnob(MixerContext& context) {
    context.mixer.readoutShown = false;
    context.heartbeat.enableWatchdog();
    context.refresh();
}

} // namespace corvala::mixer
