#pragma once
// The automix engine's timers, made on first use from the clock, and the audio
// time the running ramp has covered and may last.

namespace corvala::context {
class Timer;
}

namespace corvala::deck {
struct DeckState;
}

namespace corvala::automix {

struct AutomixContext;

context::Timer& mixTimer(AutomixContext& context);
// Starts the mix timer for its next tick: at the heartbeat's pace, and exactly at the ramp's
// end for the last one, so the mix finishes on its time.
void startMixTimer(AutomixContext& context);
context::Timer& nextSongTimer(AutomixContext& context);
context::Timer& displayRestartTimer(AutomixContext& context);
context::Timer& slidePanelTimer(AutomixContext& context);

// The ramp's progress in ms of audio time, stopped while the mix is held.
int rampProgress(const AutomixContext& context);
// Starts counting the ramp's time from its progress so far.
void countRampFrom(AutomixContext& context, int progressMs);
// How long the running ramp lasts: the slide time, or less when the outgoing song ends sooner.
int rampLength(const AutomixContext& context);
// Bounds the ramp by what the deck has left to play from here: nothing when it has played to
// its end, no bound when it does not play forwards.
void limitRampTo(AutomixContext& context, const deck::DeckState& deck);

} // namespace corvala::automix
