#pragma once
// The per-deck effects and the equaliser.

namespace corvala::app {
struct AppContext;
}
namespace corvala::deck {
struct DeckState;
}

namespace corvala::fx {

// Installs the switched-on effects (reverb, rotate, flanger, echo, chorus, gain) on a deck's new
// channel.
void reapplyDeckEffects(app::AppContext& context, deck::DeckState& deck);
// Starts the "false" frequency slide on a deck whose switch is on.
void applyFrequencySlide(app::AppContext& context, deck::DeckState& deck);
// Stops the frequency slide timer of a deck.
void stopFrequencySlide(app::AppContext& context, deck::DeckState& deck);
// Switches the gate effect off when a new track loads.
void resetDeckEffectsOnLoad(app::AppContext& context, deck::DeckState& deck);
// Installs the deck's equaliser bands on its new channel when the equaliser is on.
void reinstallEqualiser(app::AppContext& context, deck::DeckState& deck);

} // namespace corvala::fx
