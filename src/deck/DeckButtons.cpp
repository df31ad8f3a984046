/*
 * Turns each deck control press into deck operations, gated on whether the deck's file exists and
 * on its transport state. Play and resume paths call the applyVolume hook alongside the transport
 * change, and big play and stop re-enable the heartbeat watchdog afterwards. The position marker
 * works as a sequence: a press prepares an idle deck and starts the seek drag, each drag updates
 * the fraction and the cue time edits, and the release commits the seek.
 */
#include "deck/DeckButtons.h"

#include "deck/DeckContext.h"
#include "deck/DeckOperations.h"
#include "deck/DeckTicker.h"
#include "deck/TimeFormat.h"

namespace corvala::deck {

namespace {
bool fileExists(const DeckState& deck) {
    return deck::fileExists(deck.filePath);
}

bool paused(const DeckState& deck) {
    return deck.pauseIndicator();
}
} // namespace

// The play buttons work from the moment the decks show: a DJ who presses Play during the
// start-up fade hears the track.
void pressBigPlay(DeckContext& context, DeckState& deck) {
    // The reversed-copy hook is asked only on a deck that is not paused; when it reports playing,
    // the normal play path is skipped.
    if (!paused(deck) && context.hooks.playReversed && context.hooks.playReversed(deck)) {
        context.heartbeat.enableWatchdog();
        return;
    }
    if (fileExists(deck)) {
        if (!paused(deck)) {
            playDeck(context, deck);
            call(context.hooks.applyVolume, deck);
        } else {
            call(context.hooks.applyVolume, deck);
            resumeDeck(context, deck);
        }
    }
    context.heartbeat.enableWatchdog();
}

void pressPlayPauseToggle(DeckContext& context, DeckState& deck) {
    if (!fileExists(deck)) return;
    if (deck.transport == Transport::Playing) {
        pauseDeck(context, deck);
    } else if (paused(deck)) {
        call(context.hooks.applyVolume, deck);
        resumeDeck(context, deck);
    }
}

void pressSmallPlay(DeckContext& context, DeckState& deck) {
    if (!fileExists(deck)) return;
    playDeck(context, deck);
    call(context.hooks.applyVolume, deck);
}

void pressSmallPause(DeckContext& context, DeckState& deck) {
    // Only a deck without an open channel is prepared; one that already has a channel is left as
    // it is.
    if (fileExists(deck) && !deck.streams.channel()) prepareDeck(context, deck);
}

void pressPauseIndicator(DeckContext& context, DeckState& deck) {
    // An open channel that is not playing is stopped; a deck with no channel is left alone.
    if (deck.streams.channel() && deck.transport != Transport::Playing) stopDeck(context, deck);
}

void pressStop(DeckContext& context, DeckState& deck) {
    stopDeck(context, deck);
    context.heartbeat.enableWatchdog();
}

// A prepared deck shows its pause indicator and goes on as a paused one does: from the points
// set on it meanwhile (a position preset, a typed point), which a start from 0 would clear.
void toggleTransport(DeckContext& context, DeckState& deck) {
    deck.prepareOnly = false;
    if (paused(deck))
        resumeDeck(context, deck);
    else if (deck.transport == Transport::Playing)
        pauseDeck(context, deck);
    else
        playDeck(context, deck);
}

void pressPositionMarker(DeckContext& context, DeckState& deck) {
    if (!deck.streams.channel()) prepareDeck(context, deck);
    deck.viewHeld = true;
    // The drag starts only if a channel is open, so a failed prepare leaves seekDragging unset.
    if (deck.streams.channel()) deck.seekDragging = true;
}

void dragPositionMarker(DeckContext& context, DeckState& deck, float fraction) {
    deck.positionFraction = std::clamp(fraction, 0.0f, 1.0f);
    // For example, lengthMs 200000 at fraction 0.25 gives 50 seconds, split into the cue edit
    // texts.
    deck.cueEdits = timeTexts(timeParts(deck.lengthMs * double(deck.positionFraction) / 1000.0));
    context.refresh();
}

void releasePositionMarker(DeckContext& context, DeckState& deck, float fraction) {
    deck.positionFraction = std::clamp(fraction, 0.0f, 1.0f);
    commitSeek(context, deck);
}

void pressMixMarker(DeckContext& context, DeckState& deck) {
    if (!deck.streams.channel()) prepareDeck(context, deck);
    deck.viewHeld = true;
    deck.seekDragging = true;
}

void seekToTypedTime(DeckContext& context, DeckState& deck) {
    deck.seekFromEdit = true;
    commitSeek(context, deck);
}

} // namespace corvala::deck
