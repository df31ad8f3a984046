#pragma once
// What the mixer's operations work on: the decks and everything below them, plus the mixer's
// own state.

#include "deck/DeckContext.h"
#include "mixer/MixerState.h"

#include <functional>

namespace corvala::mixer {

// How pause-all holds a running crossfade and lets it go on; the automix fills these in.
struct CrossfadeHold {
    std::function<bool()> running;
    std::function<void()> hold;
    std::function<void()> resume;
};

struct MixerContext : deck::DeckContext {
    MixerContext(audio::AudioEngine& engine, context::Clock& clock);

    MixerState mixer;
    CrossfadeHold crossfadeHold;
};

} // namespace corvala::mixer
