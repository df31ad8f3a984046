#include "points/Loop.h"

#include "deck/DeckState.h"

#include <optional>

namespace corvala::points {

namespace {
// The loop the engine plays: only an ordered one; the points themselves are free.
std::optional<deck::LoopSeconds> engineLoop(const deck::DeckState& deck) {
    if (!deck.loopOn || deck.loopStartMs < 0 || deck.loopEndMs <= deck.loopStartMs)
        return std::nullopt;
    return deck::LoopSeconds{deck.loopStartMs / 1000.0, deck.loopEndMs / 1000.0};
}
} // namespace

void syncEngineLoop(deck::DeckState& deck) {
    deck.streams.setLoop(engineLoop(deck));
}

bool checkLoop(deck::DeckState& deck, double positionSec) {
    syncEngineLoop(deck);
    if (deck.streams.loopWrapped()) return true;
    if (!deck.loopOn || deck.loopEndMs <= 0 || deck.loopEndMs / 1000.0 >= positionSec) return false;
    deck.streams.seek(deck.loopStartMs / 1000.0);
    return true;
}

} // namespace corvala::points
