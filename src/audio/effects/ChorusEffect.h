#pragma once
// Chorus in the manner of the DirectX 8 chorus: a short delay line per channel whose length
// is swept by a low-frequency oscillator, mixed with the dry signal.

#include "audio/Effect.h"

#include <cstddef>
#include <vector>

namespace corvala::audio {

class ChorusEffect final : public Effect {
  public:
    ChorusEffect(int sampleRate, int channels);

    EffectType type() const override { return EffectType::Chorus; }
    bool setParameters(const EffectParams& params) override;
    EffectParams parameters() const override { return params_; }
    void process(float* interleaved, int frames) override;
    void reset() override;

  private:
    void processStereo(float* interleaved, int frames);
    void processChannel(float* interleaved, int frames, int channel);
    float* line(int channel) { return lines_.data() + std::size_t(channel) * lineSize_; }
    // The delay, in frames, when the oscillator is at `phase` (in cycles).
    float delayAt(double phase) const;
    int segmentLength(double phase, int framesLeft) const;

    int sampleRate_;
    int channels_;
    float maxDelay_;       // in frames
    std::size_t lineSize_; // a power of two, so positions wrap with a mask
    std::vector<float> lines_;
    std::size_t writePos_ = 0;
    double phase_ = 0; // oscillator phase of the left channel at the next frame, in cycles

    // Delays of both channels at the start of a segment, and their change per frame.
    struct Ramp {
        float left, right, slopeLeft, slopeRight;
    };

    // What every frame needs. The loops work on a local copy, so that their stores into the
    // lines cannot oblige the compiler to reload these after each frame.
    struct Mix {
        float wet = 0;
        float dry = 1;
        float feedback = 0;
        std::size_t mask = 0;
        float step(float* delayLine, std::size_t pos, float delay, float in) const;
        void stereo(float* frame, int count, float* left, float* right, std::size_t pos,
                    Ramp ramp) const;
    };

    ChorusParams params_;
    Mix mix_;
    float baseDelay_ = 1;    // in frames
    float depth_ = 0;        // fraction of the base delay swept either way
    double phaseStep_ = 0;   // cycles per frame
    double rightOffset_ = 0; // right oscillator's lead over the left, in cycles
};

} // namespace corvala::audio
