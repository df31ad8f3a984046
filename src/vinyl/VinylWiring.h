#pragma once
// Gives each deck its turntable: the timers of the ramps, the scratch, the rotation and the
// copy's progress, and the heartbeat that sets a sounding record turning. What the turntable
// does on a deck event is listed in program/DeckEvents.cpp.

#include "vinyl/VinylState.h"

#include <functional>

namespace corvala::vinyl {

// `deckOf` names the turntable of a deck with its pitch, for the timers.
void wireVinyl(deck::DeckContext& context, VinylState& state,
               std::function<VinylDeck(deck::DeckState&)> deckOf);

} // namespace corvala::vinyl
