#pragma once
// Gives each deck's effects their timers: the rate sweep and the door. What the effects do on a
// deck event is listed with every other subsystem's in program/DeckEvents.cpp.

namespace corvala::deck {
struct DeckContext;
}

namespace corvala::fx {

struct FxState;

// Call once; `fx` must outlive `context`'s use.
void wireEffects(deck::DeckContext& context, FxState& fx);

} // namespace corvala::fx
