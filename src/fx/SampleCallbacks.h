#pragma once
// The program's own sample callbacks: rotate (the sound circles between the sides), reverb (a
// short crossed feedback delay) and flanger (a swept delay added to the dry signal). Each works
// in place on interleaved float samples and takes consecutive samples as the left and right of
// one frame whatever the channel count, so a mono stream is handled in pairs too.
//
// Threads. A state object belongs to one installed callback: the mixing thread alone reads and
// writes it while the callback is installed. The user-interface thread touches it (the start*
// functions) only after removing the old instance and before installing the new one, so no lock
// is needed. Every buffer is part of the object, sized here, so a callback never allocates.

#include "audio/AudioEngine.h"

#include <array>

namespace corvala::fx {

struct RotateState {
    float phase = 0.7853982f; // radians; the left gain is |sin(phase)|, the right |cos(phase)|
};

struct ReverbState {
    static constexpr int kFrames = 1200;
    std::array<std::array<float, 2>, kFrames> buffer{}; // left, right
    int pos = 0;
};

struct FlangerState {
    static constexpr int kFrames = 350;
    std::array<std::array<float, 2>, kFrames> buffer{};
    int pos = 0;
    float sweep = 175.0f; // the delay in frames
    float step = 0.002f;  // the change of sweep per frame
};

// What each state is set to when its effect is switched on.
void startRotate(RotateState& state);
void startReverb(ReverbState& state);
void startFlanger(FlangerState& state);

// One buffer of `count` samples. A last odd sample is the left of a frame without a right: it
// is processed as such, so nothing is read or written past the buffer.
void processRotate(RotateState& state, float* samples, int count);
void processReverb(ReverbState& state, float* samples, int count);
void processFlanger(FlangerState& state, float* samples, int count);

// The callbacks to install; `state` must outlive the installation.
audio::DspCallback rotateCallback(RotateState& state);
audio::DspCallback reverbCallback(ReverbState& state);
audio::DspCallback flangerCallback(FlangerState& state);

} // namespace corvala::fx
