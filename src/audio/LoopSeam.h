#pragma once
// The crossfade where a looping channel wraps from its loop end back to its loop begin. Without
// it the seam is a step between two unrelated samples: a click on every pass. The frames the
// loop end would have gone on with (its tail) are captured at the wrap and faded out over the
// first frames after it while the loop begin fades in, so the seam stays exactly where it is.
// The channel's consumer only; the tail buffer is allocated up front.

#include <vector>

namespace corvala::audio {

class LoopSeam {
  public:
    // 4 ms: a step spread over a few milliseconds no longer clicks, while the attack of a beat
    // at the loop begin keeps its edge and the end's tail is too short to be heard as an echo.
    static constexpr double kCrossfadeMs = 4.0;

    explicit LoopSeam(int channels);

    // The crossfade's length in output frames at this device rate.
    int frames(double deviceRate) const;
    // Where to capture the tail: room for frames(deviceRate) frames.
    float* tail() { return tail_.data(); }
    // The tail holds `captured` of `length` frames (fewer when the source ended inside it: the
    // rest is silence); the next frames blended are the first after the seam.
    void start(int captured, int length);
    // Fades the loop begin in over the start of `samples` and the tail out, while any is left.
    void blend(float* samples, int count);
    void clear() { position_ = length_ = 0; }

  private:
    int channels_;
    std::vector<float> tail_;
    int length_ = 0;   // frames the crossfade lasts
    int position_ = 0; // frames of it already blended
};

} // namespace corvala::audio
