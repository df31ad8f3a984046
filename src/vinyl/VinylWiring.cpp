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
    for (deck::DeckState& deck : context.decks)
        makeTimers(context.clock, state.of(deck), [deckOf, &deck] { return deckOf(deck); });
    deck::DeckHooks& hooks = context.hooks;
    hooks.trackLoading = [deckOf, loading = std::move(hooks.trackLoading)](deck::DeckState& deck) {
        abandonReverseCopy(deckOf(deck));
        platterLoading(deckOf(deck));
        call(loading, deck);
    };
    hooks.trackLoaded = [deckOf, loaded = std::move(hooks.trackLoaded)](deck::DeckState& deck) {
        call(loaded, deck);
        platterLoaded(deckOf(deck));
    };
    hooks.pitchReset = [deckOf, reset = std::move(hooks.pitchReset)](deck::DeckState& deck) {
        call(reset, deck);
        reverseStreamsGone(deckOf(deck));
    };
    hooks.transportChanged = [deckOf, changed = std::move(hooks.transportChanged)](
                                 deck::DeckState& deck, deck::TransportEvent event) {
        call(changed, deck, event);
        followTransport(deckOf(deck), event);
    };
    hooks.positionSet = [deckOf, set = std::move(hooks.positionSet)](deck::DeckState& deck) {
        call(set, deck);
        followPosition(deckOf(deck).vinyl, deck.positionFraction);
    };
    hooks.playReversed = [deckOf](deck::DeckState& deck) { return playReversed(deckOf(deck)); };
    // A record that sounds turns while the platters show, however it was started.
    context.heartbeat.onBeat([&context, &state, deckOf] {
        for (deck::DeckState& deck : context.decks) {
            DeckVinyl& v = state.of(deck);
            if (state.platterShown && !v.scratchEngaged && !v.rotationTimer->isActive() &&
                deck.streams.sounding())
                startRotation(deckOf(deck));
        }
        return false;
    });
}

} // namespace corvala::vinyl
