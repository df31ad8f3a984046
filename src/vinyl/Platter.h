#pragma once
// The drawn turntable of each deck and its scratch engine.

namespace corvala::app {
struct AppContext;
}
namespace corvala::deck {
struct DeckState;
}

namespace corvala::vinyl {

// Puts the deck's platter back to its loaded state.
void platterLoaded(app::AppContext& context, deck::DeckState& deck);
// Starts the deck's platter turning.
void platterStarted(app::AppContext& context, deck::DeckState& deck);
// Shows the deck's platter as prepared (paused at the start).
void platterPrepared(app::AppContext& context, deck::DeckState& deck);
// Tells the deck's platter that the deck paused.
void platterPaused(app::AppContext& context, deck::DeckState& deck);
// Tells the deck's platter that the deck stopped, scratching off, pitch neutral.
void platterStopped(app::AppContext& context, deck::DeckState& deck);

} // namespace corvala::vinyl
