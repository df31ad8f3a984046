#pragma once
// Deck volume: the fader level times the deck's trim, pushed to the deck's main and reversed
// channels, and the deck mute. User-interface thread only.

#include "mixer/Pan.h" // the deck code applies volume and pan together

namespace corvala::deck {
struct DeckState;
}

namespace corvala::mixer {

struct MixerContext;

// The volume the deck's fader asks for: exactly 0 at the bottom, exactly `volumeMax` at the top.
float deckVolume(const MixerContext& context, const deck::DeckState& deck);
// Sets that volume on the deck's channels, unless the deck is muted.
void applyDeckVolume(MixerContext& context, deck::DeckState& deck);
// Silences the main channel of a muted deck, or gives it its volume back.
void applyDeckMute(MixerContext& context, deck::DeckState& deck);
void toggleDeckMute(MixerContext& context, deck::DeckState& deck);
// After the deck's fader knob moved: its readout, the deck volume and the monitor volume.
void faderMoved(MixerContext& context, deck::DeckState& deck);

} // namespace corvala::mixer
