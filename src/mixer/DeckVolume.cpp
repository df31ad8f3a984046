/*
 * Turns a deck's fader level and volumeMax into a channel volume and applies it, honouring the
 * mute. Mute toggles and fader moves both end with a refresh.
 */
#include "mixer/DeckVolume.h"

#include "audio/AudioEngine.h"
#include "mixer/MixerContext.h"
#include "mixer/MonitorVolume.h"

#include <string>

namespace corvala::mixer {

float deckVolume(const MixerContext& context, const deck::DeckState& deck) {
    // The fader level times volumeMax; for example, level 0.5 and volumeMax 0.8 give 0.4.
    return static_cast<float>(context.mixer.deck(deck.id.number).faderLevel() *
                              double(deck.volumeMax));
}

void applyDeckVolume(MixerContext& context, deck::DeckState& deck) {
    // A muted deck is skipped, so moving its fader or the crossfader never makes it heard.
    if (!deck.streams.channel() || context.mixer.deck(deck.id.number).muted) return;
    deck.streams.setVolume(deckVolume(context, deck));
}

void applyDeckMute(MixerContext& context, deck::DeckState& deck) {
    if (const audio::Handle channel = deck.streams.channel()) {
        // The reversed channel keeps its volume: a muted deck can still be scratched.
        if (context.mixer.deck(deck.id.number).muted)
            context.engine.setAttribute(channel, audio::Attribute::Volume, 0.0f);
        else
            applyDeckVolume(context, deck);
    }
    // The monitor volume is reapplied whenever a monitor twin exists, even when the deck has no
    // main channel.
    if (deck.streams.monitorChannel()) applyMonitorVolume(context, deck);
}

void toggleDeckMute(MixerContext& context, deck::DeckState& deck) {
    auto& muted = context.mixer.deck(deck.id.number).muted;
    muted = !muted;
    applyDeckMute(context, deck);
    context.refresh();
}

void faderMoved(MixerContext& context, deck::DeckState& deck) {
    context.mixer.readout = std::to_string(context.mixer.deck(deck.id.number).fader.percent());
    applyDeckVolume(context, deck);
    applyMonitorVolume(context, deck);
    context.refresh();
}

} // namespace corvala::mixer
