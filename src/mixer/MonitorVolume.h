#pragma once
// The deck's monitor (pre-listen) volume. With "mix" off the headphones hear the deck at its
// monitor fader, whatever the main fader says; with "mix" on they hear it as the mix does.
// The mixer calls applyMonitorVolume after every change of a deck level. User-interface thread.

namespace corvala::deck {
struct DeckState;
}

namespace corvala::mixer {

struct MixerContext;

// What the deck's monitor channel should play at: exactly 0 or exactly the fader's end value at
// the ends of a track.
float monitorVolume(const MixerContext& context, const deck::DeckState& deck);
// Sets that volume on the deck's monitor channel while the monitor output is on.
void applyMonitorVolume(MixerContext& context, deck::DeckState& deck);

} // namespace corvala::mixer
