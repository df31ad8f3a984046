#pragma once
// One band of a parametric equaliser in the manner of the DirectX 8 ParamEq: a peaking
// biquad (Audio EQ Cookbook) boosting or cutting around a centre frequency.

#include "audio/Effect.h"

#include <array>
#include <vector>

namespace corvala::audio {

class ParamEqEffect final : public Effect {
  public:
    ParamEqEffect(int sampleRate, int channels);

    EffectType type() const override { return EffectType::ParamEq; }
    bool setParameters(const EffectParams& params) override;
    EffectParams parameters() const override { return params_; }
    void process(float* interleaved, int frames) override;
    void reset() override;

  private:
    static constexpr int kLookAhead = 4;

    void updateCoefficients();
    void processStereo(float* interleaved, int frames);
    void processChannels(float* interleaved, int frames);

    int sampleRate_;
    int channels_;
    ParamEqParams params_;
    bool bypass_ = true; // 0 dB is exactly transparent, so it is skipped altogether

    // The cookbook filter rewritten as the input plus a scaled resonance:
    //   y = x + k v,   v = (x - x[-2]) - a1 v[-1] - a2 v[-2].
    // Same response, fewer multiplications, and only v is recursive.
    double k_ = 0, a1_ = 0, a2_ = 0;
    // Weights of v[-1] and v[-2] in each of the next kLookAhead values of v (processStereo).
    std::array<double, kLookAhead> fromV1_{}, fromV2_{};

    // History grouped by kind so a stereo pair sits side by side:
    // x[-1] of every channel, then x[-2], v[-1] and v[-2].
    std::vector<double> history_;
};

} // namespace corvala::audio
