// Starting a crossfade: by the mix-out trigger or by hand.
#include "automix/Automix.h"

#include "audio/AudioEngine.h"
#include "automix/AutomixContext.h"
#include "automix/AutomixTimers.h"
#include "automix/MixFinish.h"
#include "automix/MixRamp.h"
#include "deck/DeckOperations.h"
#include "mixer/DeckVolume.h"
#include "mixer/MonitorVolume.h"
#include "text/ListFile.h"

namespace corvala::automix {

namespace {

bool blank(const std::string& path) {
    return text::trimmed(path).empty();
}

bool playing(const deck::DeckState& deck) {
    return deck.streams.activity() == audio::Activity::Playing;
}

// As at a mix-out point, the deck that plays goes out and the other comes in; an idle deck is
// never faded out while the one on air stays. With both or neither playing the mixes alternate.
void chooseDirection(AutomixContext& context) {
    AutomixState& a = context.automix;
    const bool one = playing(context.deck(1));
    if (one != playing(context.deck(2))) {
        a.mixDirection = one ? MixDirection::ToDeck2 : MixDirection::ToDeck1;
        return;
    }
    a.mixDirection =
        a.mixDirection == MixDirection::ToDeck1 ? MixDirection::ToDeck2 : MixDirection::ToDeck1;
}

// The refusal of a manual request, or empty when the mix can start.
std::string refusal(AutomixContext& context) {
    if (blank(context.deck(1).filePath)) return "No song loaded in player 1 to mix...";
    if (blank(context.deck(2).filePath)) return "No song loaded in player 2 to mix...";
    if (context.cue.list.entries.size() < 2)
        return "You must have minimum 2 songs in cue list to mix...";
    return {};
}

void prepareIdleDecks(AutomixContext& context) {
    for (deck::DeckState& deck : context.decks) {
        if (deck.streams.channel()) continue;
        deck::prepareDeck(context, deck);
        mixer::applyDeckVolume(context, deck);
        mixer::applyMonitorVolume(context, deck);
    }
}

// The incoming deck always comes in; the outgoing one is started only if it has a level to
// fade out from, and not when its song has already played to its end.
void startDecks(AutomixContext& context) {
    const deck::DeckState& in = incomingDeck(context);
    for (deck::DeckState& deck : context.decks) {
        if (!deck.streams.channel()) continue;
        mixer::DeckMixer& mixer = context.mixer.deck(deck.id.number);
        const bool incoming = &deck == &in;
        const bool toFade = mixer.faderLevel() > 0.0 && !endedByItself(deck);
        if (!playing(deck) && (incoming || toFade)) {
            if (deck.streams.activity() == audio::Activity::Paused)
                deck::resumeDeck(context, deck);
            else
                deck::playDeck(context, deck);
        }
        mixer.faderRed = true;
    }
}

} // namespace

deck::DeckState& incomingDeck(AutomixContext& context) {
    return context.deck(context.automix.mixDirection == MixDirection::ToDeck1 ? 1 : 2);
}

deck::DeckState& outgoingDeck(AutomixContext& context) {
    return context.otherDeck(incomingDeck(context));
}

void requestMix(AutomixContext& context) {
    AutomixState& a = context.automix;
    if (a.requestBusy) return;
    a.requestBusy = true;
    const std::string refused = refusal(context);
    if (!refused.empty()) {
        context.inform(refused);
    } else {
        chooseDirection(context);
        startMix(context);
    }
    a.requestBusy = false;
}

void startMix(AutomixContext& context) {
    AutomixState& a = context.automix;
    context.automix.mixInProgress = true;
    context.heartbeat.stop();
    mixTimer(context).stop();
    if (context.cue.list.entries.size() >= 2) {
        prepareIdleDecks(context);
        a.mixPaused = false;
        startDecks(context);
    }
    beginRamp(context);
    a.mixRunning = true;
    if (a.onMixStarted) a.onMixStarted(incomingDeck(context).id.number);
    if (context.automix.automixFadeMs == 0) {
        finishMix(context);
        return;
    }
    context.infoBar = "Mix " + incomingDeck(context).title + " with " + outgoingDeck(context).title;
    a.cueViewRed = true;
    startMixTimer(context);
    context.refresh();
}

} // namespace corvala::automix
