#pragma once
// The pixel sizes of the mixer's tracks and knobs. The slider models and the mixer panel share
// them, so a knob's offset in the model is its offset on screen.

namespace corvala::mixer {

inline constexpr int kFaderTrack = 150, kFaderKnob = 30;    // deck faders and master: travel 120
inline constexpr int kTrimTrack = 84, kTrimKnob = 20;       // travel 64
inline constexpr int kPanTrack = 64, kPanKnob = 12;         // travel 52, centre 26
inline constexpr int kGainTrack = 62, kGainKnob = 12;       // travel 50
inline constexpr int kCrossTrack = 160, kCrossKnob = 24;    // travel 136
inline constexpr int kMonitorTrack = 84, kMonitorKnob = 20; // deck monitor, master monitor, mic
inline constexpr int kSlideTrack = 164, kSlideKnob = 16;    // travel 148: 99 seconds at the end

} // namespace corvala::mixer
