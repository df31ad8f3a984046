#pragma once
// The running crossfade: each tick of the mix timer measures the audio time covered, refreshes
// one share of the displays, and ramps both deck volumes and knobs to p = progress / slide time.

namespace corvala::automix {

struct AutomixContext;

void tickMix(AutomixContext& context);
// Sets both decks' volumes and knobs for ramp position p (0 at the start, 1 at the end).
void rampVolumes(AutomixContext& context, double p);

} // namespace corvala::automix
