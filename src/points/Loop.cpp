#include "points/Loop.h"

#include "deck/DeckState.h"

namespace corvala::points {

bool checkLoop(deck::DeckState& deck, double positionSec) {
    if (!deck.loopOn || deck.loopEndMs <= 0 || deck.loopEndMs / 1000.0 >= positionSec) return false;
    deck.streams.seek(deck.loopStartMs / 1000.0);
    return true;
}

} // namespace corvala::points
