#include "mixer/MixerContext.h"

#include "mixer/DeckVolume.h"
#include "mixer/GainStage.h"
#include "mixer/MonitorVolume.h"
#include "mixer/Pan.h"

namespace corvala::mixer {

MixerContext::MixerContext(audio::AudioEngine& engine, context::Clock& clock)
    : deck::DeckContext(engine, clock) {
    hooks.volume = [this](const deck::DeckState& deck) { return deckVolume(*this, deck); };
    hooks.applyVolume = [this](deck::DeckState& deck) { applyDeckVolume(*this, deck); };
    hooks.channelReady = [this](deck::DeckState& deck) {
        applyGain(*this, deck);
        applyPan(*this, deck);
        applyMonitorVolume(*this, deck);
    };
}

} // namespace corvala::mixer
