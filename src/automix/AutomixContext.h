#pragma once
// What the automix works on: the decks, the mixer and everything below them, plus its own
// state. Setting it up hooks the automix into the heartbeat (held while a crossfade runs) and
// pause-all; its answers to deck events are listed in program/DeckEvents.cpp.

#include "automix/AutomixState.h"
#include "mixer/MixerContext.h"

namespace corvala::automix {

struct AutomixContext : mixer::MixerContext {
    AutomixContext(audio::AudioEngine& engine, context::Clock& clock);

    AutomixState automix;
};

} // namespace corvala::automix
