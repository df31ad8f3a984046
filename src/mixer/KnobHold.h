#pragma once
// While a mixer knob is held the position displays rest and the floating readout shows the
// knob's value; on release the readout hides and the displays come back.

namespace corvala::mixer {

struct MixerContext;

void holdKnob(MixerContext& context);
void releaseKnob(MixerContext& context);

} // namespace corvala::mixer
