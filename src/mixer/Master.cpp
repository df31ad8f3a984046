/*
 * Sets the output device's volume from the master knob. The mute pushes the knob to the bottom and
 * keeps its old offset to restore later.
 */
#include "mixer/Master.h"

#include "audio/AudioEngine.h"
#include "mixer/MixerContext.h"

#include <string>

namespace corvala::mixer {

namespace {
void setOutputVolume(MixerContext& context, double volume) {
    // The engine's volume follows its current device, so the output device is selected before
    // every volume change.
    context.engine.setDevice(context.outputDevice);
    context.engine.setVolume(static_cast<float>(volume));
}
} // namespace

void setMasterLevel(MixerContext& context) {
    setOutputVolume(context, context.mixer.master.level());
    context.mixer.readout = std::to_string(context.mixer.master.percent());
    context.refresh();
}

void toggleMasterMute(MixerContext& context) {
    auto& mixer = context.mixer;
    if (!mixer.masterMuted) {
        // The old offset is saved first; offset = travel puts the knob at the bottom.
        mixer.savedMasterTop = mixer.master.offset;
        mixer.master.offset = mixer.master.travel();
        setOutputVolume(context, 0.0);
    } else {
        mixer.master.offset = mixer.savedMasterTop;
        setOutputVolume(context, mixer.master.level());
    }
    mixer.masterMuted = !mixer.masterMuted;
    context.refresh();
}

void restoreMaster(MixerContext& context, int savedTop) {
    // The kMasterNotSaved sentinel leaves the knob and the volume as they are.
    if (savedTop == kMasterNotSaved) return;
    context.mixer.master.place(savedTop, Settle::Snap);
    setMasterLevel(context);
}

} // namespace corvala::mixer
