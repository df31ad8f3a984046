/*
 * Builds the deck context underneath; the mixer state keeps its own default values.
 */
#include "mixer/MixerContext.h"


namespace corvala::mixer {

MixerContext::MixerContext(audio::AudioEngine& engine, context::Clock& clock)
    : deck::DeckContext(engine, clock) {}

} // namespace corvala::mixer
