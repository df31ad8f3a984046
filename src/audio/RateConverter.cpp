#include "audio/RateConverter.h"

#include <samplerate.h>

#include <algorithm>
#include <cstring>

namespace corvala::audio {

namespace {
constexpr std::int64_t kInputFrames = 2048;
constexpr double kMaxSincRatio = 256.0;
} // namespace

RateConverter::RateConverter(int channels, ResampleQuality quality)
    : channels_(channels), input_(static_cast<std::size_t>(kInputFrames * channels)) {
    if (quality == ResampleQuality::Sinc) {
        int error = 0;
        state_ = src_new(SRC_SINC_FASTEST, channels, &error);
    }
}

RateConverter::~RateConverter() {
    if (state_) src_delete(state_);
}

void RateConverter::reset() {
    if (state_) src_reset(state_);
    inputOffset_ = inputFrames_ = 0;
    inputEnded_ = false;
    converting_ = false;
    position_ = 0;
}

// Keeps the unused frames, moved to the front, and reads more after them.
bool RateConverter::refill(const Pull& pull) {
    if (inputEnded_) return false;
    std::memmove(input_.data(), input_.data() + inputOffset_ * channels_,
                 sizeof(float) * static_cast<std::size_t>(inputFrames_ * channels_));
    inputOffset_ = 0;
    const std::int64_t wanted = kInputFrames - inputFrames_;
    const auto got = pull(input_.data() + inputFrames_ * channels_, wanted);
    if (got < wanted) inputEnded_ = true;
    inputFrames_ += got;
    return got > 0;
}

int RateConverter::produce(float* out, int frames, double ratio, const Pull& pull) {
    if (ratio == 1.0 && !converting_) return produceDirect(out, frames, pull);
    converting_ = true;
    if (!state_ || ratio > kMaxSincRatio) return produceLinear(out, frames, ratio, pull);
    return produceSinc(out, frames, std::max(ratio, 1.0 / kMaxSincRatio), pull);
}

int RateConverter::produceDirect(float* out, int frames, const Pull& pull) {
    if (inputEnded_) return 0;
    auto got = pull(out, frames);
    if (got < frames) inputEnded_ = true;
    return static_cast<int>(got);
}

int RateConverter::produceSinc(float* out, int frames, double ratio, const Pull& pull) {
    int produced = 0;
    while (produced < frames) {
        if (inputFrames_ == 0) refill(pull);
        SRC_DATA data{};
        data.data_in = input_.data() + inputOffset_ * channels_;
        data.input_frames = inputFrames_;
        data.data_out = out + produced * channels_;
        data.output_frames = frames - produced;
        data.end_of_input = inputEnded_ ? 1 : 0;
        data.src_ratio = ratio;
        if (src_process(state_, &data) != 0) break;
        inputOffset_ += data.input_frames_used;
        inputFrames_ -= data.input_frames_used;
        produced += static_cast<int>(data.output_frames_gen);
        if (data.output_frames_gen == 0 && data.input_frames_used == 0 && inputEnded_)
            break; // drained: the source has ended
    }
    return produced;
}

// Output frames between source frames index and index + 1, while both are buffered.
template <int Channels>
int RateConverter::interpolate(float* out, int frames, double step, std::int64_t& index) {
    const float* in = input_.data() + inputOffset_ * Channels;
    double position = position_;
    int produced = 0;
    index = static_cast<std::int64_t>(position);
    while (produced < frames && index + 1 < inputFrames_) {
        const float fraction = static_cast<float>(position - double(index));
        const float* a = in + index * Channels;
        for (int c = 0; c < Channels; ++c)
            out[produced * Channels + c] = a[c] + fraction * (a[c + Channels] - a[c]);
        ++produced;
        position += step;
        index = static_cast<std::int64_t>(position);
    }
    position_ = position;
    return produced;
}

int RateConverter::produceLinear(float* out, int frames, double ratio, const Pull& pull) {
    const double step = 1.0 / ratio;
    int produced = 0;
    while (produced < frames) {
        std::int64_t index = 0;
        const int made = channels_ == 1
                             ? interpolate<1>(out + produced, frames - produced, step, index)
                             : interpolate<2>(out + produced * 2, frames - produced, step, index);
        produced += made;
        // Drop what lies behind the left neighbour of the next output frame.
        const std::int64_t drop = std::min(index, std::max<std::int64_t>(inputFrames_ - 1, 0));
        inputOffset_ += drop;
        inputFrames_ -= drop;
        position_ -= double(drop);
        if (produced < frames && !refill(pull)) break;
    }
    return produced;
}

} // namespace corvala::audio
