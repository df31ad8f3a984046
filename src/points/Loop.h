#pragma once
// Looping between a deck's loop start and end.

namespace corvala::deck {
struct DeckState;
}

namespace corvala::points {

// Keeps the engine's loop of the deck's channels in step with its loop points and switch: the
// engine wraps on the loop end's frame. A deck past its loop end (the loop was set behind it,
// or the engine cannot loop the region) jumps back to the loop start here. True when the deck
// went back since the last call, by either way.
bool checkLoop(deck::DeckState& deck, double positionSec);

// Hands the deck's loop to the engine as its points and switch now say (or takes it away).
void syncEngineLoop(deck::DeckState& deck);

} // namespace corvala::points
