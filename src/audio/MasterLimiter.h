#pragma once
// The limiter on the master output, between the summed mix and both the device and the
// recorder, so no effect, preset or pile of jingles can push a sample past full scale.
//
// It looks ahead over the block being rendered: the whole block is summed before any of it is
// heard, so the gain can ramp down ahead of a peak (at most kAttackFrames' worth of the
// reduction per frame) and reach it exactly in time, and no delay is added: positions stay the
// frames heard, and the monitor and the recording stay in step with the output. Only a peak in
// the first frames of a block, too close to its start for the ramp, pulls the gain down at once.
// After a peak the gain recovers at a steady rate in dB. Where the gain is 1 (nothing over full
// scale near) the samples pass bit-identical. One gain for both sides keeps the stereo image.
//
// Device callback only: process() neither locks nor allocates; its buffers are sized by the
// constructor.

#include <vector>

namespace corvala::audio {

class MasterLimiter {
  public:
    // A hair under full scale, so the 16-bit recording never saturates; anything at or under it
    // passes as is.
    static constexpr float kCeiling = 0.999f;
    static constexpr int kAttackFrames = 64; // the ramp ahead of a peak (1.5 ms at 44.1 kHz)
    static constexpr double kReleaseDbPerSecond = 40.0;
    static constexpr int kMaxBlockFrames = 8192; // longer blocks are taken in parts

    explicit MasterLimiter(int sampleRate);

    // Limits `frames` interleaved stereo frames in place.
    void process(float* stereo, int frames);

    // The gain the last frame left with (1 when nothing is being held down).
    float gain() const { return gain_; }

  private:
    void processPart(float* stereo, int frames);

    float releaseStep_;        // the gain's factor per frame while it recovers
    std::vector<float> limit_; // per frame of a part: the highest gain it may leave with
    float gain_ = 1.0f;
};

} // namespace corvala::audio
