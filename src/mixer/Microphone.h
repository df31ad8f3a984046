#pragma once
// The microphone (or any input of the recording device): its level knob and the "in" switch.
// The input switched on is mixed into the output at the knob's level. User-interface thread.

namespace corvala::mixer {

struct MixerContext;

// After the microphone knob moved: the chosen input's level, or the input off while muted.
void setMicLevel(MixerContext& context);
// "in": flips the mute, then switches the inputs as switchInputs does.
void toggleMicMute(MixerContext& context);
// Every input off, then the chosen one on unless muted, both keeping their levels; the knob then
// shows the chosen input's level.
void switchInputs(MixerContext& context);

} // namespace corvala::mixer
