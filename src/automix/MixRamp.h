#pragma once
// The running crossfade. The engine slides both deck volumes, sample-exact, from where the mix
// stands to where it ends; the mix timer, at the heartbeat's pace, only follows it: it measures
// the audio time covered, refreshes one share of the displays, moves the knobs to
// p = progress / slide time, and finishes the mix once the slide is over.

namespace corvala::automix {

struct AutomixContext;

// Takes each deck's level from its fader knob as the ramp's start and counts the ramp from 0,
// bounded by what the outgoing song has left.
void beginRamp(AutomixContext& context);
void tickMix(AutomixContext& context);
// Sets both decks' volumes and knobs for ramp position p (0 at the start, 1 at the end).
void rampVolumes(AutomixContext& context, double p);
// Has the engine slide both decks' volumes from ramp position p to the end over `ms`.
void slideVolumes(AutomixContext& context, double p, int ms);

} // namespace corvala::automix
