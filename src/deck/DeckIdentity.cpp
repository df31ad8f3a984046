#include "deck/DeckState.h"

namespace corvala::deck {

const DeckIdentity& deckIdentity(int number) {
    static const DeckIdentity decks[2] = {
        {1, " does not exist or driver not mounted...", " plays > 1", " pause 1", " Stop 1", "> 1",
         0, 11, 21, 31, 41, false},
        // Deck 2's streams carry the software flag, as they always have.
        {2, " does not exist or drive is not mounted...", " plays > 2", " pause 2", " Stop 2",
         "> 2", audio::kSampleSoftware, 12, 22, 32, 42, true},
    };
    return decks[number == 2 ? 1 : 0];
}

} // namespace corvala::deck
