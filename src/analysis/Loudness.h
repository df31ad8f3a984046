#pragma once
// The loudness side of the analysis: EBU R128 integrated loudness through libebur128, and where
// the audible music ends. Fed the decoded frames (every channel) in order. One thread at a time.

#include <ebur128.h>

#include <cstdint>
#include <vector>

namespace corvala::analysis {

class Loudness {
  public:
    // `expectedFrames`: the track's length as its headers give it (0 when unknown).
    Loudness(int sampleRate, int channels, std::int64_t expectedFrames);
    ~Loudness();
    Loudness(const Loudness&) = delete;
    Loudness& operator=(const Loudness&) = delete;

    void add(const float* interleaved, int frames);
    // LUFS; -70 (the absolute gate) when nothing was loud enough to measure.
    double integratedLufs() const;
    // Seconds from the start to the end of the last block that reached the audible level.
    double audibleEndS() const;

  private:
    void meterSpans(const float* interleaved, int frames);
    void meter(const float* interleaved, int frames);

    ebur128_state* state_ = nullptr;
    int factor_;      // the meter sees every factor_-th frame
    std::int64_t spanFrames_; // of the spans metered in turn; 0: all of the track
    int skip_ = 0;    // frames of the next block before the first one it sees
    std::vector<float> picked_;
    int sampleRate_;
    int channels_;
    std::int64_t framesSeen_ = 0;
    std::int64_t audibleEndFrame_ = 0;
};

} // namespace corvala::analysis
