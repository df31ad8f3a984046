#pragma once
// The running crossfade: each tick of the mix timer measures the audio time covered, refreshes
// one share of the displays, and ramps both deck volumes and knobs to p = progress / slide time.

namespace corvala::automix {

struct AutomixContext;

// Takes each deck's level from its fader knob as the ramp's start and counts the ramp from 0,
// bounded by what the outgoing song has left.
void beginRamp(AutomixContext& context);
void tickMix(AutomixContext& context);
// Sets both decks' volumes and knobs for ramp position p (0 at the start, 1 at the end).
void rampVolumes(AutomixContext& context, double p);

} // namespace corvala::automix
