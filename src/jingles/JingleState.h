#pragma once
// The seven jingle pads: each pad's file and playing stream, the mute switch and the slider
// that sets the volume of all of them.

#include "audio/EngineTypes.h"

#include <array>
#include <string>

namespace corvala::jingles {

inline constexpr int kJinglePads = 7;
// The slider's track and knob, in pixels: the knob's top runs from 0 (loudest) to kSliderRange.
inline constexpr int kSliderTrackHeight = 120;
inline constexpr int kSliderKnobHeight = 16;
inline constexpr int kSliderRange = kSliderTrackHeight - kSliderKnobHeight;

struct JinglePad {
    std::string file; // empty: the pad plays nothing
    audio::Handle stream = 0;
};

struct JingleState {
    std::array<JinglePad, kJinglePads> pads;
    bool jingleMuted = false;
    int sliderTop = 0; // the knob's top; kept in the settings file
    float jingleLevel = 1.0f;
};

} // namespace corvala::jingles
