#pragma once
// One band of a parametric equaliser in the manner of the DirectX 8 ParamEq: a peaking
// biquad (Audio EQ Cookbook) boosting or cutting around a centre frequency.
// Once the band has processed audio, a new gain is not taken at once (a jump of many dB
// would click) but glided to over kGlideSteps steps of kGlideFrames frames, about 12 ms.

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
    static constexpr int kGlideSteps = 128;
    static constexpr int kGlideFrames = 4; // a multiple of kLookAhead

    void filter(float* interleaved, int frames);

    void updateCoefficients();
    void processStereo(float* interleaved, int frames);
    void processChannels(float* interleaved, int frames);

    int sampleRate_;
    int channels_;
    ParamEqParams params_; // as set; the gain is where a glide ends
    float gainDb_ = 0;     // the gain the coefficients are made for
    float glideStepDb_ = 0;
    int glideSteps_ = 0; // steps of a glide still to come
    bool processed_ = false;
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
