/*
 * Makes each deck's sweep and door timers; their lambdas hold references, so the decks, engine and
 * fx must outlive the timers.
 */
#include "fx/FxWiring.h"

#include "deck/DeckContext.h"
#include "fx/EqualiserMoves.h"
#include "fx/FalseSweep.h"

namespace corvala::fx {

void wireEffects(deck::DeckContext& context, FxState& fx) {
    audio::AudioEngine& engine = context.engine;
    for (deck::DeckState& deck : context.decks) {
        // Deck number 2 maps to the second slot, any other number to the first.
        DeckFx& effects = fx.deck(deck.id.number);
        effects.sweepTimer = context.clock.makeTimer(
            kSweepTickMs, false, [&deck, &effects] { falseTick(deck, effects); });
        effects.doorTimer = context.clock.makeTimer(
            kDoorTickMs, false, [&engine, &deck, &effects] { doorTick(engine, deck, effects); });
    }
}

} // namespace corvala::fx
