#pragma once
// The deck's gain stage: a DSP callback at priority 1 on the deck's main channel (and on its
// monitor channel while the monitor is on) that multiplies every sample by 10^(g/20), with g
// the gain slider's whole value 1..6.

#include "audio/AudioEngine.h"

#include <atomic>

namespace corvala::deck {
struct DeckState;
}

namespace corvala::mixer {

struct MixerContext;

// The gain slider's value for a knob at `left` on a track of `travel` pixels: 1..6.
int gainSteps(int left, int travel);
// 10^(g/20), in double precision.
double gainFactor(double g);

// The callback that the engine runs on its mixing thread. It reads `gainValue` at every buffer
// and neither locks, allocates nor touches a file; `gainValue` must outlive the installation.
audio::DspCallback gainStage(const std::atomic<float>& gainValue);

// Removes the deck's gain stage and installs it again when the gain is switched on.
void applyGain(MixerContext& context, deck::DeckState& deck);
// After the gain knob moved: the value, the readout ("Gain: + 2 db.") and the stage.
void gainMoved(MixerContext& context, deck::DeckState& deck);
// The "gain" label.
void toggleGain(MixerContext& context, deck::DeckState& deck);

} // namespace corvala::mixer
