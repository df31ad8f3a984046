#pragma once
// Plays a stream at another rate: libsamplerate for ratios it supports (1/256 .. 256), linear
// interpolation for the very slow rates below that (a scratch down to 100 Hz), and a straight
// copy while the stream plays at the device's own rate.

#include <cstdint>
#include <functional>
#include <vector>

struct SRC_STATE_tag;

namespace corvala::audio {

class RateConverter {
public:
    // Reads up to `frames` source frames into the buffer; returns the frames read.
    using Pull = std::function<std::int64_t(float* interleaved, std::int64_t frames)>;

    explicit RateConverter(int channels);
    ~RateConverter();
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;

    void reset();
    // Produces up to `frames` frames at `ratio` = output rate / source rate. Fewer frames than
    // asked means the source has ended and everything buffered was played.
    int produce(float* out, int frames, double ratio, const Pull& pull);

private:
    bool fillInput(const Pull& pull);
    int produceDirect(float* out, int frames, const Pull& pull);
    int produceSinc(float* out, int frames, double ratio, const Pull& pull);
    int produceLinear(float* out, int frames, double ratio, const Pull& pull);

    int channels_;
    SRC_STATE_tag* state_ = nullptr;
    std::vector<float> input_;
    std::int64_t inputOffset_ = 0; // first unused frame in input_
    std::int64_t inputFrames_ = 0; // unused frames in input_
    bool inputEnded_ = false;
    bool converting_ = false; // once converting, stay so until reset (no jump on the way back)
    double phase_ = 0;        // linear interpolation position between two source frames
    static constexpr int kMaxCarry = 8;
};

} // namespace corvala::audio
