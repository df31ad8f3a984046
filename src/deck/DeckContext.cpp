/*
 * Wires the heartbeat: each beat ticks the sounding decks, and it counts as sounding while either
 * deck's streams sound.
 */
#include "deck/DeckContext.h"

#include "deck/DeckTicker.h"

namespace corvala::deck {

DeckContext::DeckContext(audio::AudioEngine& engine, context::Clock& clock)
    : context::AppContext(engine, clock) {
    heartbeat.onBeat([this] { return tickSoundingDecks(*this); });
    heartbeat.setSounding(
        [this] { return deck(1).streams.sounding() || deck(2).streams.sounding(); });
}

} // namespace corvala::deck
