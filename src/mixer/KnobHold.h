#pragma once
// While a mixer knob is held the position displays rest and the floating readout shows the
// knob's value; on release the readout hides and the displays come back.

namespace corvala::app {
struct AppContext;
}

namespace corvala::mixer {

void holdKnob(app::AppContext& context);
void releaseKnob(app::AppContext& context);

} // namespace corvala::mixer
