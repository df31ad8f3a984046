#pragma once
// Pitch and tempo of each deck.

namespace corvala::app {
struct AppContext;
}
namespace corvala::deck {
struct DeckState;
}

namespace corvala::tempo {

// Puts the deck's pitch and tempo sliders and state back to neutral.
void resetPitchAndTempo(app::AppContext& context, deck::DeckState& deck);

} // namespace corvala::tempo
