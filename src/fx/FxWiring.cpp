#include "fx/FxWiring.h"

#include "deck/DeckContext.h"
#include "fx/Effects.h"
#include "fx/Equaliser.h"
#include "fx/EqualiserMoves.h"
#include "fx/FalseSweep.h"

namespace corvala::fx {

void wireEffects(deck::DeckContext& context, FxState& fx) {
    audio::AudioEngine& engine = context.engine;
    for (deck::DeckState& deck : context.decks) {
        DeckFx& effects = fx.deck(deck.id.number);
        effects.sweepTimer = context.clock.makeTimer(
            kSweepTickMs, false, [&deck, &effects] { falseTick(deck, effects); });
        effects.doorTimer = context.clock.makeTimer(
            kDoorTickMs, false, [&engine, &deck, &effects] { doorTick(engine, deck, effects); });
    }
    deck::DeckHooks& hooks = context.hooks;
    hooks.trackLoading = [&engine, &fx,
                          loading = std::move(hooks.trackLoading)](deck::DeckState& deck) {
        deck::call(loading, deck);
        resetDeckEffectsOnLoad(engine, deck, fx.deck(deck.id.number));
    };
    hooks.channelReady = [&engine, &fx,
                          ready = std::move(hooks.channelReady)](deck::DeckState& deck) {
        DeckFx& effects = fx.deck(deck.id.number);
        reapplyDeckEffects(engine, deck, effects);
        deck::call(ready, deck);
        if (!deck.fastPlay) applyFalse(engine, deck, effects);
        reinstallEqualiser(engine, deck, effects);
    };
    hooks.channelHalted = [&fx, halted = std::move(hooks.channelHalted)](deck::DeckState& deck) {
        deck::call(halted, deck);
        stopFrequencySlide(fx.deck(deck.id.number));
    };
}

} // namespace corvala::fx
