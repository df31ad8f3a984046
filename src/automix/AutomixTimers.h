#pragma once
// The automix engine's timers, made on first use from the clock, and the audio
// time the running ramp has covered.

namespace corvala::context {
class Timer;
}

namespace corvala::automix {

struct AutomixContext;

context::Timer& mixTimer(AutomixContext& context);
context::Timer& nextSongTimer(AutomixContext& context);
context::Timer& displayRestartTimer(AutomixContext& context);
context::Timer& slidePanelTimer(AutomixContext& context);

// The ramp's progress in ms of audio time, stopped while the mix is held.
int rampProgress(const AutomixContext& context);
// Starts counting the ramp's time from its progress so far.
void countRampFrom(AutomixContext& context, int progressMs);

} // namespace corvala::automix
