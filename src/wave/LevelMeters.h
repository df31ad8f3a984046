#pragma once
// The level meters and spectra of each deck.

namespace corvala::app {
struct AppContext;
}
namespace corvala::deck {
struct DeckState;
}

namespace corvala::wave {

// Shows the deck's level meter and spectrum when meters are switched on.
void showMeters(app::AppContext& context, deck::DeckState& deck);
// Hides the deck's level meter and spectrum.
void hideMeters(app::AppContext& context, deck::DeckState& deck);
// Draws the deck's level meter and spectrum from its sounding stream.
void drawMeters(app::AppContext& context, deck::DeckState& deck);

} // namespace corvala::wave
