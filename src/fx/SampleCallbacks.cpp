#include "fx/SampleCallbacks.h"

#include <algorithm>
#include <cmath>

namespace corvala::fx {

namespace {

constexpr float kRotateStep = 0.00003f;
constexpr float kPi = 3.14159265358979f;
constexpr float kStartPhase = 0.7853982f;
constexpr float kFlangerStart = 175.0f;
constexpr float kFlangerStep = 0.002f;
constexpr float kFlangerMax = 350.0f;

// Calls frame(left, right) for each pair of samples; a last odd sample gets a right of 0 that
// goes nowhere.
template <typename Frame> void forEachFrame(float* samples, int count, Frame frame) {
    int i = 0;
    for (; i + 1 < count; i += 2)
        frame(samples[i], samples[i + 1]);
    if (i < count) {
        float missing = 0;
        frame(samples[i], missing);
    }
}

// fmod(phase + step, pi) in single precision, as x - trunc(x / pi) * pi.
float nextPhase(float phase) {
    const float x = phase + kRotateStep;
    return x - std::trunc(x / kPi) * kPi;
}

// sin and cos of the phase in double precision. Between two frames the phase moves by about
// 3e-5 rad, so instead of two library calls per frame the pair is turned by the exact float
// difference of the phases (a rotation whose series is exact in double for so small an angle);
// it starts exact at every buffer and after every wrap, so the gains stay those of sin and cos.
struct Phasor {
    double sin, cos;
    explicit Phasor(float phase) : sin(std::sin(double(phase))), cos(std::cos(double(phase))) {}
    void turn(double by) {
        const double sinBy = by - by * by * by / 6.0;
        const double cosBy = 1.0 - by * by / 2.0;
        const double s = sin * cosBy + cos * sinBy;
        cos = cos * cosBy - sin * sinBy;
        sin = s;
    }
};

} // namespace

void startRotate(RotateState& state) {
    state.phase = kStartPhase;
}

void startReverb(ReverbState& state) {
    state.buffer = {};
    state.pos = 0;
}

void startFlanger(FlangerState& state) {
    state.buffer = {};
    state.pos = 0;
    state.sweep = kFlangerStart;
    state.step = kFlangerStep;
}

void processRotate(RotateState& state, float* samples, int count) {
    float phase = state.phase;
    Phasor gains(phase);
    forEachFrame(samples, count, [&](float& left, float& right) {
        left = float(double(left) * std::fabs(gains.sin));
        right = float(double(right) * std::fabs(gains.cos));
        const float next = nextPhase(phase);
        if (next > phase)
            gains.turn(double(next) - double(phase));
        else
            gains = Phasor(next);
        phase = next;
    });
    state.phase = phase;
}

void processReverb(ReverbState& state, float* samples, int count) {
    int pos = state.pos;
    forEachFrame(samples, count, [&](float& left, float& right) {
        auto& stored = state.buffer[std::size_t(pos)];
        const float newLeft = left + stored[1] / 2;
        const float newRight = right + stored[0] / 2;
        left = stored[0] = newLeft;
        right = stored[1] = newRight;
        if (++pos == ReverbState::kFrames) pos = 0;
    });
    state.pos = pos;
}

// The sweep runs from 0 to kFlangerMax and back; the delay is kFlangerMax - sweep frames. Each
// frame is stored before the read, so the line holds delays 0 to kFrames - 1, and the delay is
// kept inside them: at the sweep's turns the read no longer jumps between the oldest and the
// newest frame of the line, which clicked every 7.9 s.
float flangerDelay(float sweep) {
    return std::clamp(kFlangerMax - sweep, 0.0f, float(FlangerState::kFrames - 1));
}

void processFlanger(FlangerState& state, float* samples, int count) {
    constexpr int size = FlangerState::kFrames;
    int pos = state.pos;
    float sweep = state.sweep, step = state.step;
    forEachFrame(samples, count, [&](float& left, float& right) {
        state.buffer[std::size_t(pos)] = {left, right};
        const float delay = flangerDelay(sweep);
        const int whole = int(delay); // delay >= 0: truncation is floor
        const float f = delay - float(whole);
        const int farther = std::min(whole + 1, size - 1);
        const auto& a = state.buffer[std::size_t((pos - whole + size) % size)];
        const auto& b = state.buffer[std::size_t((pos - farther + size) % size)];
        left += a[0] * (1 - f) + b[0] * f;
        right += a[1] * (1 - f) + b[1] * f;
        if (++pos == size) pos = 0;
        sweep += step;
        if (sweep < 0 || sweep > kFlangerMax) step = -step;
    });
    state.pos = pos;
    state.sweep = sweep;
    state.step = step;
}

audio::DspCallback rotateCallback(RotateState& state) {
    return [&state](float* samples, int frames, int channels) {
        processRotate(state, samples, frames * channels);
    };
}

audio::DspCallback reverbCallback(ReverbState& state) {
    return [&state](float* samples, int frames, int channels) {
        processReverb(state, samples, frames * channels);
    };
}

audio::DspCallback flangerCallback(FlangerState& state) {
    return [&state](float* samples, int frames, int channels) {
        processFlanger(state, samples, frames * channels);
    };
}

} // namespace corvala::fx
