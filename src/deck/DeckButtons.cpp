#include "deck/DeckButtons.h"

#include "app/AppContext.h"
#include "audio/AudioEngine.h"
#include "deck/DeckOperations.h"
#include "deck/DeckStreams.h"
#include "deck/DeckTicker.h"
#include "deck/TimeFormat.h"
#include "mixer/DeckVolume.h"
#include "vinyl/Platter.h"
#include "wave/WaveformView.h"

namespace corvala::deck {

namespace {
bool fileExists(const DeckState& deck) {
    return deck::fileExists(deck.filePath);
}

bool paused(const DeckState& deck) {
    return deck.pauseIndicator();
}
} // namespace

void pressBigPlay(app::AppContext& context, DeckState& deck) {
    if (!context.startupComplete) return;
    if (fileExists(deck)) {
        if (!paused(deck)) {
            playDeck(context, deck);
            mixer::applyDeckVolume(context, deck);
            vinyl::platterStarted(context, deck);
        } else {
            mixer::applyDeckVolume(context, deck);
            resumeDeck(context, deck);
            vinyl::platterStarted(context, deck);
        }
    }
    enableWatchdog(context);
}

void pressPlayPauseToggle(app::AppContext& context, DeckState& deck) {
    if (!fileExists(deck)) return;
    if (deck.transport == Transport::Playing) {
        pauseDeck(context, deck);
    } else if (paused(deck)) {
        mixer::applyDeckVolume(context, deck);
        resumeDeck(context, deck);
    }
}

void pressSmallPlay(app::AppContext& context, DeckState& deck) {
    if (!context.startupComplete || !fileExists(deck)) return;
    playDeck(context, deck);
    mixer::applyDeckVolume(context, deck);
}

void pressSmallPause(app::AppContext& context, DeckState& deck) {
    if (fileExists(deck) && !deck.channel) prepareDeck(context, deck);
}

void pressPauseIndicator(app::AppContext& context, DeckState& deck) {
    if (deck.channel && deck.transport != Transport::Playing) stopDeck(context, deck);
}

void pressStop(app::AppContext& context, DeckState& deck) {
    stopDeck(context, deck);
    vinyl::platterStopped(context, deck);
    enableWatchdog(context);
}

void toggleTransport(app::AppContext& context, DeckState& deck) {
    deck.prepareOnly = false;
    if (deck.transport == Transport::Paused) {
        resumeDeck(context, deck);
        vinyl::platterStarted(context, deck);
    } else if (deck.transport == Transport::Playing) {
        pauseDeck(context, deck);
        vinyl::platterPaused(context, deck);
    } else {
        playDeck(context, deck);
        vinyl::platterStarted(context, deck);
    }
}

void pressPositionMarker(app::AppContext& context, DeckState& deck) {
    if (!deck.channel) prepareDeck(context, deck);
    deck.viewHeld = true;
    if (deck.channel) deck.seekDragging = true;
}

void dragPositionMarker(app::AppContext& context, DeckState& deck, float fraction) {
    deck.positionFraction = std::clamp(fraction, 0.0f, 1.0f);
    deck.cueEdits = timeTexts(timeParts(deck.lengthMs * double(deck.positionFraction) / 1000.0));
    context.refresh();
}

void releasePositionMarker(app::AppContext& context, DeckState& deck, float fraction) {
    deck.positionFraction = std::clamp(fraction, 0.0f, 1.0f);
    commitSeek(context, deck);
    wave::drawWaveform(context, deck);
    wave::drawMarkers(context, deck);
}

void pressMixMarker(app::AppContext& context, DeckState& deck) {
    if (!deck.channel) prepareDeck(context, deck);
    deck.viewHeld = true;
    deck.seekDragging = true;
}

void seekToTypedTime(app::AppContext& context, DeckState& deck) {
    deck.seekFromEdit = true;
    commitSeek(context, deck);
}

} // namespace corvala::deck
