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

struct EchoMix {
    float wet, dry, feedback;
};

// A stretch that wraps around neither line and is no longer than the shorter delay, so what
// it reads and what it writes never overlap and the loop is free to run several frames at once.
// With CrossFeed each line is fed from the other side's repeat, so successive echoes alternate
// between left and right and take the two delays in turn.
template <bool CrossFeed>
void echoStereoRun(float* __restrict frame, std::size_t count, float* __restrict writeLeft,
                   float* __restrict writeRight, const float* __restrict readLeft,
                   const float* __restrict readRight, EchoMix mix) {
    for (std::size_t i = 0; i < count; ++i) {
        const float inL = frame[2 * i], inR = frame[2 * i + 1];
        const float echoL = readLeft[i], echoR = readRight[i];
        writeLeft[i] = inL + mix.feedback * (CrossFeed ? echoR : echoL) + kAntiDenormal;
        writeRight[i] = inR + mix.feedback * (CrossFeed ? echoL : echoR) + kAntiDenormal;
        frame[2 * i] = mix.dry * inL + mix.wet * echoL;
        frame[2 * i + 1] = mix.dry * inR + mix.wet * echoR;
    }
}

void echoChannelRun(float* __restrict sample, std::size_t stride, std::size_t count,
                    float* __restrict write, const float* __restrict read, EchoMix mix) {
    for (std::size_t i = 0; i < count; ++i) {
        const float in = sample[i * stride], echo = read[i];
        write[i] = in + mix.feedback * echo + kAntiDenormal;
        sample[i * stride] = mix.dry * in + mix.wet * echo;
    }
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
        for (int c = 0; c < channels_; ++c)
            processChannel(interleaved, frames, c);
    }
    writePos_ = (writePos_ + std::size_t(frames)) & mask_;
}

template <bool CrossFeed> void EchoEffect::processStereo(float* interleaved, int frames) {
    float* left = line(0);
    float* right = line(1);
    const EchoMix mix{wet_, dry_, feedback_};
    const std::size_t shorter = std::min(leftDelay_, rightDelay_);
    std::size_t pos = writePos_;
    for (std::size_t done = 0, count = 0; done < std::size_t(frames); done += count) {
        const std::size_t readLeft = (pos - leftDelay_) & mask_;
        const std::size_t readRight = (pos - rightDelay_) & mask_;
        count = std::min({std::size_t(frames) - done, shorter, lineSize_ - pos,
                          lineSize_ - readLeft, lineSize_ - readRight});
        echoStereoRun<CrossFeed>(interleaved + 2 * done, count, left + pos, right + pos,
                                 left + readLeft, right + readRight, mix);
        pos = (pos + count) & mask_;
    }
}

// Channels other than a stereo pair echo on their own: even channels take the left delay,
// odd ones the right.
void EchoEffect::processChannel(float* interleaved, int frames, int channel) {
    float* delayLine = line(channel);
    const std::size_t delay = channel % 2 == 0 ? leftDelay_ : rightDelay_;
    const EchoMix mix{wet_, dry_, feedback_};
    const std::size_t stride = std::size_t(channels_);
    std::size_t pos = writePos_;
    for (std::size_t done = 0, count = 0; done < std::size_t(frames); done += count) {
        const std::size_t read = (pos - delay) & mask_;
        count = std::min({std::size_t(frames) - done, delay, lineSize_ - pos, lineSize_ - read});
        echoChannelRun(interleaved + done * stride + channel, stride, count, delayLine + pos,
                       delayLine + read, mix);
        pos = (pos + count) & mask_;
    }
}

} // namespace corvala::audio
