#pragma once
// "false": the playback-rate sweep. Every 10 ms the deck's frequency moves 300 Hz down to just
// above 100 Hz, turns, climbs to just below 80000 Hz and turns again; switched off, the deck
// plays at its stream's own rate. Other operations end the sweep when the deck pauses or stops
// (stopFrequencySlide) and start it again as the deck plays (applyFalse).
// User-interface thread only.

#include "fx/FxState.h"

namespace corvala::fx {

inline constexpr int kSweepTickMs = 10;

// Starts the sweep from the track's own rate, or (switched off) ends it and gives the channels
// back their own rate. Nothing while the deck has no main channel.
void applyFalse(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);
// One step of the sweep, set on the main channel and, while monitoring, the monitor channel.
void falseTick(deck::DeckState& deck, DeckFx& fx);
// The next rate and direction after `rate`.
struct SweepStep {
    int rate;
    bool falling;
};
SweepStep nextSweep(int rate, bool falling);
void stopFrequencySlide(DeckFx& fx);

} // namespace corvala::fx
