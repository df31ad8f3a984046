#pragma once
// The built-in effects a channel can carry: echo, chorus and a parametric equaliser band.
// Parameter sets and ranges follow the DirectX 8 effects the program's presets were made for.
// Effects run in the device callback; their parameters reach them there as orders (DspChain).

#include "audio/EngineTypes.h"

#include <cstdint>
#include <memory>
#include <variant>

namespace corvala::audio {

struct EchoParams {
    float wetDryMix = 50;      // 0..100, % of wet signal
    float feedback = 50;       // 0..100, % fed back into the delay
    float leftDelayMs = 500;   // 1..2000
    float rightDelayMs = 500;  // 1..2000
    std::int32_t panDelay = 0; // 1 = swap left and right delays on each repeat
};

struct ChorusParams {
    float wetDryMix = 50;      // 0..100
    float depth = 10;          // 0..100, % modulation of the delay
    float feedback = 25;       // -99..99
    float frequency = 1.1f;    // 0..10 Hz, LFO frequency
    std::int32_t waveform = 1; // 0 triangle, 1 sine
    float delayMs = 16;        // 0..20
    std::int32_t phase = 3;    // 0..4 = -180, -90, 0, 90, 180 degrees between left and right LFO
};

struct ParamEqParams {
    float centerHz = 8000; // 80..16000
    float bandwidth = 12;  // 1..36 semitones
    float gainDb = 0;      // -15..15
};

using EffectParams = std::variant<ChorusParams, EchoParams, ParamEqParams>;

class Effect {
  public:
    virtual ~Effect() = default;
    virtual EffectType type() const = 0;
    // Sets the parameters, clamped to their ranges; false when they belong to another type.
    virtual bool setParameters(const EffectParams& params) = 0;
    virtual EffectParams parameters() const = 0;
    // Processes interleaved float frames in place. Never allocates.
    virtual void process(float* interleaved, int frames) = 0;
    // Clears the delay lines and filter state (after a seek).
    virtual void reset() = 0;
};

// Creates an effect for a stream of `channels` channels at `sampleRate` Hz, with the default
// parameters of its type; every buffer it needs is allocated here. Null for an unknown type or
// a sample rate or channel count that is not positive.
std::unique_ptr<Effect> createEffect(EffectType type, int sampleRate, int channels);

} // namespace corvala::audio
