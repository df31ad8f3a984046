#pragma once
// The master level is the output device's volume, set from the master knob; "out" mutes it.

namespace corvala::app {
struct AppContext;
}

namespace corvala::mixer {

inline constexpr int kMasterNotSaved = 10000;

// After the master knob moved: the output device's volume.
void setMasterLevel(app::AppContext& context);
// The "out" label: the knob to the bottom and silence, or the knob and the level back.
void toggleMasterMute(app::AppContext& context);
// Start-up: the master knob as the settings file saved it (kMasterNotSaved: left as it is).
void restoreMaster(app::AppContext& context, int savedTop);

} // namespace corvala::mixer
