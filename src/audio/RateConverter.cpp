#include "audio/RateConverter.h"

#include <samplerate.h>

#include <algorithm>
#include <cstring>

namespace corvala::audio {

namespace {
constexpr std::int64_t kInputFrames = 2048;
constexpr double kMaxSincRatio = 256.0;
} // namespace

RateConverter::RateConverter(int channels)
    : channels_(channels), input_(static_cast<std::size_t>(kInputFrames * channels))
{
    int error = 0;
    state_ = src_new(SRC_LINEAR, channels, &error);
}

RateConverter::~RateConverter()
{
    if (state_)
        src_delete(state_);
}

void RateConverter::reset()
{
    if (state_)
        src_reset(state_);
    inputOffset_ = inputFrames_ = 0;
    inputEnded_ = false;
    converting_ = false;
    phase_ = 0;
}

bool RateConverter::fillInput(const Pull& pull)
{
    if (inputFrames_ > 0)
        return true;
    if (inputEnded_)
        return false;
    inputOffset_ = 0;
    inputFrames_ = pull(input_.data(), kInputFrames);
    if (inputFrames_ < kInputFrames)
        inputEnded_ = true;
    return inputFrames_ > 0;
}

int RateConverter::produce(float* out, int frames, double ratio, const Pull& pull)
{
    if (ratio == 1.0 && !converting_)
        return produceDirect(out, frames, pull);
    converting_ = true;
    if (ratio > kMaxSincRatio || !state_)
        return produceLinear(out, frames, ratio, pull);
    return produceSinc(out, frames, std::max(ratio, 1.0 / kMaxSincRatio), pull);
}

int RateConverter::produceDirect(float* out, int frames, const Pull& pull)
{
    if (inputEnded_)
        return 0;
    auto got = pull(out, frames);
    if (got < frames)
        inputEnded_ = true;
    return static_cast<int>(got);
}

int RateConverter::produceSinc(float* out, int frames, double ratio, const Pull& pull)
{
    int produced = 0;
    while (produced < frames) {
        bool haveInput = fillInput(pull);
        SRC_DATA data{};
        data.data_in = input_.data() + inputOffset_ * channels_;
        data.input_frames = haveInput ? inputFrames_ : 0;
        data.data_out = out + produced * channels_;
        data.output_frames = frames - produced;
        data.end_of_input = inputEnded_ && inputFrames_ == data.input_frames ? 1 : 0;
        data.src_ratio = ratio;
        if (src_process(state_, &data) != 0)
            break;
        inputOffset_ += data.input_frames_used;
        inputFrames_ -= data.input_frames_used;
        produced += static_cast<int>(data.output_frames_gen);
        if (data.output_frames_gen == 0 && data.input_frames_used == 0 && !haveInput)
            break; // drained: the source has ended
    }
    return produced;
}

int RateConverter::produceLinear(float* out, int frames, double ratio, const Pull& pull)
{
    // input_[inputOffset_] is the frame before the phase, inputOffset_ + 1 the one after.
    const double step = 1.0 / ratio;
    int produced = 0;
    while (produced < frames) {
        if (inputFrames_ < 2) {
            // Keep the last frame as the left neighbour of the next buffer.
            float carry[kMaxCarry];
            bool haveCarry = inputFrames_ == 1;
            if (haveCarry)
                std::memcpy(carry, &input_[inputOffset_ * channels_], sizeof(float) * channels_);
            if (inputEnded_)
                break;
            std::int64_t start = haveCarry ? 1 : 0;
            auto got = pull(input_.data() + start * channels_, kInputFrames - start);
            if (got < kInputFrames - start)
                inputEnded_ = true;
            if (haveCarry)
                std::memcpy(input_.data(), carry, sizeof(float) * channels_);
            inputOffset_ = 0;
            inputFrames_ = start + got;
            if (inputFrames_ < 2)
                break;
        }
        const float* a = &input_[inputOffset_ * channels_];
        const float* b = a + channels_;
        for (int c = 0; c < channels_; ++c)
            out[produced * channels_ + c] = a[c] + static_cast<float>(phase_) * (b[c] - a[c]);
        ++produced;
        phase_ += step;
        while (phase_ >= 1.0 && inputFrames_ >= 2) {
            phase_ -= 1.0;
            ++inputOffset_;
            --inputFrames_;
        }
    }
    return produced;
}

} // namespace corvala::audio
