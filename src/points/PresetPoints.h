#pragma once
// A deck's four points as a position preset holds them: read from the deck's edits to save,
// and written back into the edits and applied to load one.

#include "points/PositionPresets.h"

namespace corvala::deck {
struct DeckContext;
struct DeckState;
} // namespace corvala::deck

namespace corvala::points {

// The four groups of edits as they stand (the play position's are the cue edits), in preset
// order.
PointFields deckPointFields(deck::DeckState& deck);

// Fills the four groups from the preset's points, then applies them in the order play, mix,
// loop begin, loop end. The typed-point rules hold for each: a group whose fields are not whole
// numbers changes nothing, and the play position stays while a deck sounds.
void applyPositionPreset(deck::DeckContext& context, deck::DeckState& deck,
                         const PositionPreset& preset);

} // namespace corvala::points
