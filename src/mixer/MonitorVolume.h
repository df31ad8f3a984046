#pragma once
// The monitor stream's volume, which may follow the deck volume. The mixer calls it after every
// change of a deck level; the monitor mix decides what the monitor hears.

namespace corvala::deck {
struct DeckState;
}

namespace corvala::mixer {

struct MixerContext;

void applyMonitorVolume(MixerContext& context, deck::DeckState& deck);

} // namespace corvala::mixer
