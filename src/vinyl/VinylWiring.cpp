/*
 * Gives each deck five turntable timers and a heartbeat check. Each timer callback rebuilds the
 * deck's VinylDeck through `deckOf` at the moment it fires, so the references it carries come
 * fresh from the program each time.
 */
#include "vinyl/VinylWiring.h"

#include "vinyl/Platter.h"
#include "vinyl/Scratch.h"

namespace corvala::vinyl {

namespace {

void makeTimers(context::Clock& clock, DeckVinyl& v, const std::function<VinylDeck()>& turntable) {
    v.rampTimer = clock.makeTimer(v.rampStepMs, false, [turntable] { rampTick(turntable()); });
    v.scratchTimer =
        clock.makeTimer(kScratchTickMs, false, [turntable] { scratchTick(turntable()); });
    v.rotationTimer =
        clock.makeTimer(kMinRotationMs, false, [turntable] { platterTick(turntable()); });
    v.copyPoll = clock.makeTimer(kCopyPollMs, false, [turntable] { pollReverseCopy(turntable()); });
    v.needleHold = clock.makeTimer(kNeedleHoldMs, true, [turntable] { needleHeld(turntable()); });
}

} // namespace

void wireVinyl(deck::DeckContext& context, VinylState& state,
               std::function<VinylDeck(deck::DeckState&)> deckOf) {
    // The lambda keeps `deck` by reference, so each entry of context.decks must stay in place as
    // long as its timers live.
    for (deck::DeckState& deck : context.decks)
        makeTimers(context.clock, state.of(deck), [deckOf, &deck] { return deckOf(deck); });
    // A record that sounds turns while the platters show, however it was started.
    context.heartbeat.onBeat([&context, &state, deckOf] {
        for (deck::DeckState& deck : context.decks) {
            DeckVinyl& v = state.of(deck);
            // The active check keeps a rotation that is already running from being started again
            // on every beat.
            if (state.platterShown && !v.scratchEngaged && !v.rotationTimer->isActive() &&
                deck.streams.sounding())
                startRotation(deckOf(deck));
        }
        return false;
    });
}

} // namespace corvala::vinyl
