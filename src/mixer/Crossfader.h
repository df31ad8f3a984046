#pragma once
// The crossfader does not touch the audio itself: it places both deck faders, deck 1's level
// being 1 - c and deck 2's c for the crossfader value c (0 full left, 1 full right).

namespace corvala::mixer {

struct MixerContext;

// After the crossfader knob moved: both fader knobs, both deck volumes and monitor volumes.
void setCrossfader(MixerContext& context);

} // namespace corvala::mixer
