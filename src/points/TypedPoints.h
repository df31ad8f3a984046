#pragma once
// Points typed into their edits or stepped with their arrows.

#include "points/Point.h"

namespace corvala::deck {
struct DeckContext;
}

namespace corvala::points {

// Reads the point's three edits and sets the point from them; edits that are not whole numbers
// change nothing. The play position is not typed while a deck sounds: the tick writes the
// playing position into those edits. A deck without a channel is opened paused first.
// True when the typed time was taken.
bool applyTypedPoint(deck::DeckContext& context, deck::DeckState& deck, Point point);

// One arrow press: steps the point's edits by a millisecond and applies them.
void nudgePoint(deck::DeckContext& context, deck::DeckState& deck, Point point,
                Direction direction);

// True while any deck sounds, so the position tick owns the play-position edits.
bool playTickRunning(const deck::DeckContext& context);

// Opens a deck that has no channel paused at its start, so a point can be set on it.
void openPausedIfClosed(deck::DeckContext& context, deck::DeckState& deck);

} // namespace corvala::points
