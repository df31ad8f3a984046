#pragma once
// The deck's max-volume trim (`volumeMax`): the trim knob, the trim taken from the track's
// peak level, and the normalise switch. User-interface thread only.

namespace corvala::deck {
struct DeckState;
}

namespace corvala::mixer {

struct MixerContext;

// The trim knob's offset for a peak level on a trim of `travel` pixels: loud tracks are
// trimmed down towards half volume, tracks peaking at 10000 or less keep full volume.
int trimTopForPeak(int peakLevel, int travel);

// Places the trim knob from the deck's peak level and applies the new trim.
void trimFromPeak(MixerContext& context, deck::DeckState& deck);
// After the trim knob moved.
void trimMoved(MixerContext& context, deck::DeckState& deck);
// The "norm" label.
void toggleNormalise(MixerContext& context, deck::DeckState& deck);
// When the waveform scan of a newly loaded track ends: the trim from its peak, or full volume.
void applyScannedPeak(MixerContext& context, deck::DeckState& deck);
// Without the waveform display no peak is measured, so normalisation is off for both decks.
void setWaveformDisplay(MixerContext& context, bool shown);

} // namespace corvala::mixer
