#pragma once
// Plays a stream at another rate. Two qualities: linear interpolation (the default: what a
// turntable-style pitch needs, a fraction of the cost) and libsamplerate's band-limited sinc
// converter for ratios it supports (1/256 .. 256). A stream at the device's own rate is copied.

#include <cstdint>
#include <functional>
#include <vector>

struct SRC_STATE_tag;

namespace corvala::audio {

enum class ResampleQuality { Linear = 0, Sinc = 1 };

class RateConverter {
  public:
    // Reads up to `frames` source frames into the buffer; returns the frames read.
    using Pull = std::function<std::int64_t(float* interleaved, std::int64_t frames)>;

    RateConverter(int channels, ResampleQuality quality);
    ~RateConverter();
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;

    void reset();
    // Produces up to `frames` frames at `ratio` = output rate / source rate. Fewer frames than
    // asked means the source has ended and everything buffered was played.
    int produce(float* out, int frames, double ratio, const Pull& pull);

  private:
    bool refill(const Pull& pull);
    int produceDirect(float* out, int frames, const Pull& pull);
    int produceSinc(float* out, int frames, double ratio, const Pull& pull);
    int produceLinear(float* out, int frames, double ratio, const Pull& pull);
    template <int Channels>
    int interpolate(float* out, int frames, double step, std::int64_t& index);

    int channels_;
    SRC_STATE_tag* state_ = nullptr;
    std::vector<float> input_;
    std::int64_t inputOffset_ = 0; // first unused frame in input_
    std::int64_t inputFrames_ = 0; // unused frames in input_
    bool inputEnded_ = false;
    bool converting_ = false; // once converting, stay so until reset (no jump on the way back)
    double position_ = 0;     // linear: source position relative to input_[inputOffset_]
};

} // namespace corvala::audio
