#pragma once
// Looping between a deck's loop start and end.

namespace corvala::deck {
struct DeckState;
}

namespace corvala::points {

// Jumps back to the loop start once the position passes the loop end; true when it jumped.
bool checkLoop(deck::DeckState& deck, double positionSec);

} // namespace corvala::points
