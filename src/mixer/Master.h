#pragma once
// The master level is the output device's volume, set from the master knob; "out" mutes it.

namespace corvala::mixer {

struct MixerContext;

inline constexpr int kMasterNotSaved = 10000;

// After the master knob moved: the output device's volume.
void setMasterLevel(MixerContext& context);
// The "out" label: the knob to the bottom and silence, or the knob and the level back.
void toggleMasterMute(MixerContext& context);
// Start-up: the master knob as the settings file saved it (kMasterNotSaved: left as it is).
void restoreMaster(MixerContext& context, int savedTop);

} // namespace corvala::mixer
