#include "mixer/DeckVolume.h"

#include "app/AppContext.h"
#include "audio/AudioEngine.h"
#include "mixer/MonitorVolume.h"

#include <string>

namespace corvala::mixer {

float deckVolume(const app::AppContext& context, const deck::DeckState& deck) {
    return static_cast<float>(context.mixer.deck(deck.id.number).faderLevel() *
                              double(deck.volumeMax));
}

void applyDeckVolume(app::AppContext& context, deck::DeckState& deck) {
    if (!deck.channel || context.mixer.deck(deck.id.number).muted) return;
    const float volume = deckVolume(context, deck);
    if (deck.reverseChannel)
        context.engine.setAttribute(deck.reverseChannel, audio::Attribute::Volume, volume);
    context.engine.setAttribute(deck.channel, audio::Attribute::Volume, volume);
}

void applyDeckMute(app::AppContext& context, deck::DeckState& deck) {
    if (deck.channel) {
        // The reversed channel keeps its volume: a muted deck can still be scratched.
        if (context.mixer.deck(deck.id.number).muted)
            context.engine.setAttribute(deck.channel, audio::Attribute::Volume, 0.0f);
        else
            applyDeckVolume(context, deck);
    }
    if (deck.monitorChannel) applyMonitorVolume(context, deck);
}

void toggleDeckMute(app::AppContext& context, deck::DeckState& deck) {
    auto& muted = context.mixer.deck(deck.id.number).muted;
    muted = !muted;
    applyDeckMute(context, deck);
    context.refresh();
}

void faderMoved(app::AppContext& context, deck::DeckState& deck) {
    context.mixer.readout = std::to_string(context.mixer.deck(deck.id.number).fader.percent());
    applyDeckVolume(context, deck);
    applyMonitorVolume(context, deck);
    context.refresh();
}

} // namespace corvala::mixer
