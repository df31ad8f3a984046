#pragma once
// One band of a parametric equaliser in the manner of the DirectX 8 ParamEq: a peaking
// biquad (Audio EQ Cookbook) boosting or cutting around a centre frequency.

#include "audio/Effect.h"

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
    void updateCoefficients();
    void processStereo(float* interleaved, int frames);
    void processChannels(float* interleaved, int frames);

    int sampleRate_;
    int channels_;
    ParamEqParams params_;
    bool bypass_ = true; // 0 dB is exactly transparent, so it is skipped altogether

    // Normalised coefficients of y = b0 x + b1 x[-1] + b2 x[-2] - a1 y[-1] - a2 y[-2].
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;

    // Direct form I history, grouped by kind so a stereo pair sits side by side:
    // x[-1] of every channel, then x[-2], y[-1] and y[-2].
    std::vector<double> history_;
};

} // namespace corvala::audio
