#pragma once
// Deck volume: the fader level times the deck's ceiling, pushed to its channels.

namespace corvala::app {
struct AppContext;
}
namespace corvala::deck {
struct DeckState;
}

namespace corvala::mixer {

// The volume the deck's fader asks for: 0 at the bottom, `volumeMax` at the top.
float deckVolume(const app::AppContext& context, const deck::DeckState& deck);
void applyDeckVolume(app::AppContext& context, deck::DeckState& deck);
void applyPan(app::AppContext& context, deck::DeckState& deck);

} // namespace corvala::mixer
