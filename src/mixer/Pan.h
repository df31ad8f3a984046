#pragma once
// The deck's pan knob: the pan value and readout text from the knob's offset, set on the deck's
// main channel only (never on the reversed or monitor channel). User-interface thread only.

#include <string>

namespace corvala::deck {
struct DeckState;
}

namespace corvala::mixer {

struct MixerContext;

struct PanSetting {
    float value; // -1 full left .. +1 full right
    std::string readout;
};

// The pan for a knob at `left` on a track of `travel` pixels; near the centre and near the ends
// the knob counts as exactly there.
PanSetting panFor(int left, int travel);

// Sets the pan from the knob (when the deck has a channel) and updates the readout.
void applyPan(MixerContext& context, deck::DeckState& deck);
// Right click on the knob or a click on "=": the knob to the centre, pan 0, readout hidden.
void centrePan(MixerContext& context, deck::DeckState& deck);

} // namespace corvala::mixer
