#pragma once
// The mixer's state: deck faders, monitor switch and levels.

#include <array>

namespace corvala::mixer {

struct MixerState {
    // Deck fader levels 0..1 (1 = fader at the top), index 0 for deck 1.
    std::array<float, 2> deckFader{1.0f, 1.0f};
    bool monitorOn = false;          // each deck also plays on the monitor device
    bool monitorDeviceReady = false; // a monitor device was initialised
};

} // namespace corvala::mixer
