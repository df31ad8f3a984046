#pragma once
// The automix triggers that the position tick fires.

namespace corvala::deck {
struct DeckState;
}

namespace corvala::automix {

struct AutomixContext;

// Prepares the other deck before the mix-out point and starts the crossfade at it.
void checkAutomixTriggers(AutomixContext& context, deck::DeckState& deck);

} // namespace corvala::automix
