#pragma once
// Plays a stream at another rate. Band-limited by default: zita-resampler's variable-ratio
// polyphase filters, designed when the channel is made, so that no tone above the output's
// half rate folds back and the top octave keeps its level. One filter serves the stream's own
// rate and slower (its cut at the source's half rate), another playing faster, up to
// kMaxSpeedUp (its cut at the output's half rate at that speed). Both follow any change of
// ratio inside their range from one frame to the next. Linear interpolation where neither can
// follow (faster still, as a deck's fast play, or a channel asked to be linear); between any
// two of them it crossfades over a few milliseconds. At ratio 1 on a whole source frame it
// copies.
//
// The channel's consumer only. Every buffer and filter is allocated in the constructor:
// zita-resampler's setup takes a global lock and allocates, so it never runs in the callback.

#include <zita-resampler/vresampler.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace corvala::audio {

enum class ResampleQuality { Linear = 0, BandLimited = 1 };

class RateConverter {
  public:
    // Reads up to `frames` source frames into the buffer; returns the frames read.
    using Pull = std::function<std::int64_t(float* interleaved, std::int64_t frames)>;
    // The fastest a band-limited channel plays against its nominal ratio; faster is linear.
    static constexpr double kMaxSpeedUp = 1.12;
    // Long enough to hide the change of filter, short enough to follow a sudden ratio change.
    static constexpr int kCrossfadeFrames = 132; // 3 ms at 44100 Hz

    // `sourceRate`: the stream's own rate; `outputRate`: the device's.
    RateConverter(int channels, ResampleQuality quality, int sourceRate, int outputRate);
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;

    // Frames before a start position that the filter reads: a caller that seeks its source
    // this far before the position (and says so to reset) gets the start filtered as it would
    // be in the middle of the stream.
    int historyFrames() const { return history_; }
    // Starts over: output frame 0 plays the source frame that comes after the first
    // `historyFrames` frames pulled (at most historyFrames(); missing history is silence).
    void reset(int historyFrames = 0);
    // Produces up to `frames` frames at `ratio` = output rate / source rate. Fewer frames than
    // asked means the source has ended and everything buffered was played.
    int produce(float* out, int frames, double ratio, const Pull& pull);

  private:
    enum class Mode { Linear, Slower, Faster };
    struct Filter {
        VResampler resampler;
        double designRatio = 0; // it follows ratios of 0.95 to 16 times this
        std::int64_t fed = 0;   // next source frame it takes in
        bool ready = false;
    };

    Mode modeFor(double ratio) const;
    void switchTo(Mode mode);
    int prepare(int frames, double step, const Pull& pull);
    void refill(const Pull& pull);
    std::int64_t windowEnd() const { return windowStart_ + windowFrames_; }
    void render(Mode mode, float* out, int frames, double ratio);
    void renderLinear(float* out, int frames, double step) const;
    template <int Channels> void interpolate(float* out, int frames, double step) const;
    void setUp(Filter& filter, double designRatio, bool audibleHalfRate);
    void renderFiltered(Filter& filter, float* out, int frames, double ratio);
    void prime(Filter& filter);
    void blendFade(float* out, int frames, double ratio);

    int channels_;
    ResampleQuality quality_;
    double nominalRatio_; // output rate / source rate at the stream's own frequency
    unsigned halfLength_; // of the filters at ratios of 1 and up
    Filter slower_;
    Filter faster_;
    int history_ = 0; // frames behind a position the filters read (the longer half length)

    // The window of source frames being played: frame windowStart_ + i at window_[i].
    // Source frames count from the reset position; negative ones are the history.
    std::vector<float> window_;
    std::int64_t windowStart_ = 0;
    std::int64_t windowFrames_ = 0;
    bool ended_ = false;
    std::int64_t endFrame_ = 0; // first frame past the source, once ended
    double position_ = 0;       // source frame of the next output frame
    bool started_ = false;      // output made since the reset: a change of mode crossfades
    Mode mode_ = Mode::Linear;

    Mode fadingFrom_ = Mode::Linear;
    int fadeDone_ = kCrossfadeFrames; // frames of the crossfade made; done when it is whole
    std::vector<float> fadeScratch_;
};

} // namespace corvala::audio
