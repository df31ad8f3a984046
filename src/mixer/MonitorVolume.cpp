/*
 * Works out and sets a deck's monitor channel volume: the main mix volume, or silence when muted,
 * while "mix" is on; otherwise the monitor fader's level, or silence when monitor-muted.
 */
#include "mixer/MonitorVolume.h"

#include "audio/AudioEngine.h"
#include "mixer/DeckVolume.h"
#include "mixer/MixerContext.h"

namespace corvala::mixer {

float monitorVolume(const MixerContext& context, const deck::DeckState& deck) {
    const DeckMixer& strip = context.mixer.deck(deck.id.number);
    if (context.mixer.monitorFollowsMix) return strip.muted ? 0.0f : deckVolume(context, deck);
    return strip.monitorMuted ? 0.0f : static_cast<float>(strip.monitorLevel());
}

void applyMonitorVolume(MixerContext& context, deck::DeckState& deck) {
    const audio::Handle monitor = deck.streams.monitorChannel();
    // A deck without a monitor channel, or a monitor output switched off, is left untouched.
    if (!monitor || !context.monitorOn) return;
    context.engine.setAttribute(monitor, audio::Attribute::Volume, monitorVolume(context, deck));
}

} // namespace corvala::mixer
