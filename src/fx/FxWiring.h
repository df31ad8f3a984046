#pragma once
// Joins the effects to the decks: each deck's sweep and door timers, and the deck hooks. A load
// stops the door and restores the equaliser it saved; a channel that plays or resumes gets its
// effects, the rate sweep (unless fast play is held) and the equaliser again, around the gain
// and pan the layers below put on it; a deck that pauses or stops ends its sweep.

namespace corvala::deck {
struct DeckContext;
}

namespace corvala::fx {

struct FxState;

// Call once, after the layers below have filled their hooks; `fx` must outlive `context`'s use.
void wireEffects(deck::DeckContext& context, FxState& fx);

} // namespace corvala::fx
