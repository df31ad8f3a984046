#pragma once
// What the deck operations work on: the application-wide context, the cue list the decks load
// from, both decks, the monitor switch their streams follow, and the hooks through which the
// subsystems above them react. The mixer's and the automix's contexts build on this one.

#include "context/AppContext.h"
#include "cue/CueState.h"
#include "deck/DeckHooks.h"
#include "deck/DeckState.h"

#include <array>
#include <memory>

namespace corvala::deck {

struct DeckContext : context::AppContext {
    DeckContext(audio::AudioEngine& engine, context::Clock& clock);

    // Each deck plays on the monitor device too while this is on.
    bool monitorOn = false;
    cue::CueState cue;
    std::array<DeckState, 2> decks{DeckState(1, engine, monitorOn),
                                   DeckState(2, engine, monitorOn)};
    DeckState& deck(int number) { return decks[number == 2 ? 1 : 0]; }
    DeckState& otherDeck(const DeckState& one) { return deck(3 - one.id.number); }
    DeckHooks hooks;

    bool waveRedrawPending = false;
    std::unique_ptr<context::Timer> rewind; // 80 ms, while a rewind button is held
    int rewindDeck = 0;
    int heartbeatRuns = 0; // counts runs for the periodic monitor resynchronisation
};

} // namespace corvala::deck
