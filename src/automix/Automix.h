#pragma once
// The automix engine: a crossfade from one deck to the other over the slide time, started by
// the playing deck's mix-out point or by hand, followed by the next song of the cue list in the
// deck that became free. User-interface thread only.
//
// The ramp follows elapsed audio time from the Clock, so a crossfade lasts the slide time
// however often the timer is delivered, and a pause keeps its progress.

namespace corvala::app {
struct AppContext;
}
namespace corvala::deck {
struct DeckState;
}

namespace corvala::automix {

deck::DeckState& incomingDeck(app::AppContext& context);
deck::DeckState& outgoingDeck(app::AppContext& context);

// The mix button, F3, and a double click in the cue list.
void requestMix(app::AppContext& context);
// Starts the crossfade towards the incoming deck of `mixDirection`.
void startMix(app::AppContext& context);
// F4 and the pause button: pauses the running crossfade's ramp, or continues it.
void pauseMix(app::AppContext& context);
void toggleAutomix(app::AppContext& context); // "auto"
void toggleRandom(app::AppContext& context);  // "rando"

// A hand on a deck fader or the crossfader ends the automix: the decks stay as they are.
void takeOverManually(app::AppContext& context);
// A click on a deck's level label only stops the mix timer.
void stopMixTimer(app::AppContext& context);

// For pause-all: whether the mix timer runs; stopping it keeping the ramp's progress, and
// starting it again from there.
bool mixTimerRunning(const app::AppContext& context);
void holdMix(app::AppContext& context);
void continueMix(app::AppContext& context);

} // namespace corvala::automix
