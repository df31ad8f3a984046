#pragma once
// Setting a mix or loop point on the deck with everything that shows it: the fraction the
// markers sit at, the label, the edits and, for a loop point, the readout and the engine loop.

#include "points/Point.h"

namespace corvala::points {

// `point` is Mix, LoopBegin or LoopEnd; `ms` need not lie within the track. The edits are
// rewritten from the time unless `keepEdits` (the user's typed text stays as typed).
void setPointMs(deck::DeckState& deck, Point point, double ms, bool keepEdits = false);

// How far into the track `ms` lies, as a share of its length; 0 for a deck without a length.
float fractionOf(const deck::DeckState& deck, double ms);

} // namespace corvala::points
