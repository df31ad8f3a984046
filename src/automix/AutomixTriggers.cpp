#include "automix/AutomixTriggers.h"

#include "audio/AudioEngine.h"
#include "automix/Automix.h"
#include "automix/AutomixContext.h"
#include "deck/DeckOperations.h"
#include "deck/DeckState.h"

namespace corvala::automix {

namespace {
constexpr int kPrepareAheadMs = 6000;
constexpr std::int32_t kFired = 10000000; // beyond any track: fires once per load

bool automixes(const AutomixContext& context) {
    return context.automix.automixOn && context.cue.list.entries.size() >= 2;
}

bool pointReached(const deck::DeckState& deck, double positionMs) {
    return positionMs >= deck.mixOutMs || positionMs >= deck.lengthMs;
}

} // namespace

void checkAutomixTriggers(AutomixContext& context, deck::DeckState& deck) {
    AutomixState& a = context.automix;
    releaseSpentHold(context);
    if (!automixes(context)) return;
    deck::DeckState& other = context.otherDeck(deck);
    const double positionMs = double(deck.timeSec) * 1000.0;
    if (positionMs >= deck.mixOutMs - kPrepareAheadMs && !other.streams.channel())
        deck::prepareDeck(context, other);
    // One crossfade at a time: a deck that reaches its point during another deck's mix (a
    // manual one, or a paused one) waits for that mix to end.
    if (a.mixRunning || !pointReached(deck, positionMs)) return;
    fireMix(context, deck);
}

bool mixOutReached(AutomixContext& context, const deck::DeckState& deck) {
    const audio::Handle channel = deck.streams.channel();
    if (!automixes(context) || !channel || deck.reversePlaying) return false;
    return pointReached(deck, deck.streams.heardSeconds() * 1000.0);
}

void fireMix(AutomixContext& context, deck::DeckState& deck) {
    deck.mixOutMs = kFired;
    // The deck that reached its point goes out; with alternating mixes this is the flip of
    // the last direction, and it stays right when a deck was started by hand out of turn.
    context.automix.mixDirection =
        deck.id.number == 1 ? MixDirection::ToDeck2 : MixDirection::ToDeck1;
    startMix(context);
}

} // namespace corvala::automix
