#pragma once
// The automix triggers that the position tick fires.

namespace corvala::deck {
struct DeckState;
}

namespace corvala::automix {

struct AutomixContext;

// Prepares the other deck before the mix-out point and starts the crossfade at it.
void checkAutomixTriggers(AutomixContext& context, deck::DeckState& deck);

// The automix would mix the deck out now: it has reached its mix-out point or its end.
bool mixOutReached(AutomixContext& context, const deck::DeckState& deck);
// Mixes the deck out: its point is spent until the next load, and the other deck comes in.
void fireMix(AutomixContext& context, deck::DeckState& deck);

} // namespace corvala::automix
