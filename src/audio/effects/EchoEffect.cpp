#include "audio/effects/EchoEffect.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace corvala::audio {

namespace {

constexpr float kMaxDelayMs = 2000;

// Keeps the recirculating line out of the subnormal range once the input falls silent;
// the resulting offset is hundreds of dB below any audible level.
constexpr float kAntiDenormal = 1e-20f;

float clampParam(float value, float low, float high) {
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

} // namespace

EchoEffect::EchoEffect(int sampleRate, int channels)
    : sampleRate_(sampleRate), channels_(channels),
      maxDelay_(std::size_t(std::lround(double(kMaxDelayMs) * sampleRate / 1000.0))),
      lineSize_(std::bit_ceil(maxDelay_ + 1)), mask_(lineSize_ - 1),
      lines_(lineSize_ * std::size_t(channels), 0.0f) {
    setParameters(EchoParams{});
}

std::size_t EchoEffect::delayFrames(float ms) const {
    const auto frames = std::size_t(std::lround(double(ms) * sampleRate_ / 1000.0));
    return std::clamp<std::size_t>(frames, 1, maxDelay_);
}

bool EchoEffect::setParameters(const EffectParams& params) {
    const auto* echo = std::get_if<EchoParams>(&params);
    if (!echo) return false;
    params_.wetDryMix = clampParam(echo->wetDryMix, 0, 100);
    params_.feedback = clampParam(echo->feedback, 0, 100);
    params_.leftDelayMs = clampParam(echo->leftDelayMs, 1, kMaxDelayMs);
    params_.rightDelayMs = clampParam(echo->rightDelayMs, 1, kMaxDelayMs);
    params_.panDelay = std::clamp(echo->panDelay, 0, 1);

    wet_ = params_.wetDryMix / 100;
    dry_ = 1 - wet_;
    feedback_ = params_.feedback / 100;
    leftDelay_ = delayFrames(params_.leftDelayMs);
    rightDelay_ = delayFrames(params_.rightDelayMs);
    return true;
}

void EchoEffect::reset() {
    std::fill(lines_.begin(), lines_.end(), 0.0f);
    writePos_ = 0;
}

void EchoEffect::process(float* interleaved, int frames) {
    if (frames <= 0) return;
    if (channels_ == 2) {
        if (params_.panDelay) {
            processStereo<true>(interleaved, frames);
        } else {
            processStereo<false>(interleaved, frames);
        }
    } else {
        for (int c = 0; c < channels_; ++c) processChannel(interleaved, frames, c);
    }
    writePos_ = (writePos_ + std::size_t(frames)) & mask_;
}

// With CrossFeed each line is fed from the other side's repeat, so successive echoes
// alternate between left and right and take the two delays in turn.
template <bool CrossFeed>
void EchoEffect::processStereo(float* interleaved, int frames) {
    float* left = line(0);
    float* right = line(1);
    const float wet = wet_, dry = dry_, feedback = feedback_;
    const std::size_t mask = mask_, leftDelay = leftDelay_, rightDelay = rightDelay_;
    std::size_t pos = writePos_;
    for (int i = 0; i < frames; ++i, pos = (pos + 1) & mask) {
        float* frame = interleaved + 2 * i;
        const float inL = frame[0], inR = frame[1];
        const float echoL = left[(pos - leftDelay) & mask];
        const float echoR = right[(pos - rightDelay) & mask];
        left[pos] = inL + feedback * (CrossFeed ? echoR : echoL) + kAntiDenormal;
        right[pos] = inR + feedback * (CrossFeed ? echoL : echoR) + kAntiDenormal;
        frame[0] = dry * inL + wet * echoL;
        frame[1] = dry * inR + wet * echoR;
    }
}

// Channels other than a stereo pair echo on their own: even channels take the left delay,
// odd ones the right.
void EchoEffect::processChannel(float* interleaved, int frames, int channel) {
    float* delayLine = line(channel);
    const std::size_t delay = channel % 2 == 0 ? leftDelay_ : rightDelay_;
    const float wet = wet_, dry = dry_, feedback = feedback_;
    const std::size_t mask = mask_, stride = std::size_t(channels_);
    std::size_t pos = writePos_;
    float* sample = interleaved + channel;
    for (int i = 0; i < frames; ++i, sample += stride, pos = (pos + 1) & mask) {
        const float in = *sample;
        const float echo = delayLine[(pos - delay) & mask];
        delayLine[pos] = in + feedback * echo + kAntiDenormal;
        *sample = dry * in + wet * echo;
    }
}

} // namespace corvala::audio
