#pragma once
// Looping between a deck's loop start and end.

namespace corvala::app {
struct AppContext;
}
namespace corvala::deck {
struct DeckState;
}

namespace corvala::points {

// Jumps back to the loop start once the position passes the loop end; true when it jumped.
bool checkLoop(app::AppContext& context, deck::DeckState& deck, double positionSec);

} // namespace corvala::points
