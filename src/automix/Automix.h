#pragma once
// The automix engine: a crossfade from one deck to the other over the slide time, started by
// the playing deck's mix-out point or by hand, followed by the next song of the cue list in the
// deck that became free. User-interface thread only.
//
// The ramp follows elapsed audio time from the Clock, so a crossfade lasts the slide time
// however often the timer is delivered, and a pause keeps its progress.

namespace corvala::deck {
struct DeckState;
}

namespace corvala::automix {

struct AutomixContext;

deck::DeckState& incomingDeck(AutomixContext& context);
deck::DeckState& outgoingDeck(AutomixContext& context);

// The mix button, F3, and a double click in the cue list.
void requestMix(AutomixContext& context);
// Starts the crossfade towards the incoming deck of `mixDirection`.
void startMix(AutomixContext& context);
// F4 and the pause button: pauses the running crossfade's ramp, or continues it.
void pauseMix(AutomixContext& context);
void toggleAutomix(AutomixContext& context); // "auto"
void toggleRandom(AutomixContext& context);  // "rando"

// A hand on a deck fader or the crossfader ends the automix: the decks stay as they are.
void takeOverManually(AutomixContext& context);
// A click on a deck's level label holds the running ramp as F4 does, shown by the mix-pause
// indicator, with the displays running; F4 or the pause button carry it on, and so does the
// end of either song. The ramp is never left stopped with the mix still marked running.
void pauseRamp(AutomixContext& context);
// A held crossfade one of whose songs has played to its end has nothing left to hold: its ramp
// carries on to the end.
void releaseSpentHold(AutomixContext& context);

// For pause-all: whether the mix timer runs; stopping it keeping the ramp's progress, and
// starting it again from there.
bool mixTimerRunning(const AutomixContext& context);
void holdMix(AutomixContext& context);
void continueMix(AutomixContext& context);

} // namespace corvala::automix
