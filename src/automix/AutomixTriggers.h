#pragma once
// The automix triggers that the position tick fires.

namespace corvala::app {
struct AppContext;
}
namespace corvala::deck {
struct DeckState;
}

namespace corvala::automix {

// Prepares the other deck before the mix-out point and starts the crossfade at it.
void checkAutomixTriggers(app::AppContext& context, deck::DeckState& deck);

} // namespace corvala::automix
