#pragma once
// Gives each deck its turntable: the timers of the ramps, the scratch, the rotation and the
// copy's progress, and the deck hooks through which a load resets the platter and the big
// play button plays the reversed copy.

#include "vinyl/VinylState.h"

#include <functional>

namespace corvala::vinyl {

// `deckOf` names the turntable of a deck with its pitch, for the timers and hooks.
void wireVinyl(deck::DeckContext& context, VinylState& state,
               std::function<VinylDeck(deck::DeckState&)> deckOf);

} // namespace corvala::vinyl
