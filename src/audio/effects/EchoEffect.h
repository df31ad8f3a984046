#pragma once
// Echo in the manner of the DirectX 8 echo: a delay line per channel whose output is fed back
// into it, and which can bounce the repeats between left and right.

#include "audio/Effect.h"

#include <cstddef>
#include <vector>

namespace corvala::audio {

class EchoEffect final : public Effect {
  public:
    EchoEffect(int sampleRate, int channels);

    EffectType type() const override { return EffectType::Echo; }
    bool setParameters(const EffectParams& params) override;
    EffectParams parameters() const override { return params_; }
    void process(float* interleaved, int frames) override;
    void reset() override;

  private:
    template <bool CrossFeed> void processStereo(float* interleaved, int frames);
    void processChannel(float* interleaved, int frames, int channel);
    float* line(int channel) { return lines_.data() + std::size_t(channel) * lineSize_; }
    std::size_t delayFrames(float ms) const;

    int sampleRate_;
    int channels_;
    std::size_t maxDelay_;
    std::size_t lineSize_; // a power of two, so positions wrap with a mask
    std::size_t mask_;
    std::vector<float> lines_;
    std::size_t writePos_ = 0;

    EchoParams params_;
    float wet_ = 0;
    float dry_ = 1;
    float feedback_ = 0;
    std::size_t leftDelay_ = 1;
    std::size_t rightDelay_ = 1;
};

} // namespace corvala::audio
