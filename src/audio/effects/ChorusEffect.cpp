#include "audio/effects/ChorusEffect.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvala::audio {

namespace {

constexpr float kMaxDelayMs = 20;
// The sweep reaches twice the base delay at full depth.
constexpr float kLongestDelayMs = 2 * kMaxDelayMs;

// The delay is computed exactly at segment ends and ramped linearly in between, which spares
// evaluating the oscillator every frame; at 44.1 kHz the ramps stray from a 10 Hz sine by
// about 0.1% of the sweep, and from slower ones by far less.
constexpr int kSegmentFrames = 64;

// Keeps the recirculating line out of the subnormal range once the input falls silent.
constexpr float kAntiDenormal = 1e-20f;

float clampParam(float value, float low, float high) {
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

double wrapCycle(double phase) {
    return phase - std::floor(phase);
}

// sin(2 pi phase) to about 1e-6, cheaper than the library call made once per segment.
double sineOfCycle(double phase) {
    double x = wrapCycle(phase);
    x = x < 0.5 ? x : x - 1.0; // -0.5 .. 0.5
    if (x > 0.25) x = 0.5 - x; // a quarter wave is enough for a short odd polynomial
    if (x < -0.25) x = -0.5 - x;
    const double t = 2 * std::numbers::pi * x;
    const double t2 = t * t;
    return t * (1 + t2 * (-1.0 / 6 + t2 * (1.0 / 120 + t2 * (-1.0 / 5040 + t2 * (1.0 / 362880)))));
}

// Triangle with the sine's phase: 0 at 0, peak at a quarter cycle, trough at three quarters.
double triangleOfCycle(double phase) {
    return 1 - 4 * std::abs(wrapCycle(phase + 0.25) - 0.5);
}

// Frames from `phase` until the triangle next turns, advancing `step` cycles per frame.
double framesToTurn(double phase, double step) {
    const double halfCycles = 2 * (phase - 0.25);
    return (std::floor(halfCycles) + 1 - halfCycles) / (2 * step);
}

} // namespace

ChorusEffect::ChorusEffect(int sampleRate, int channels)
    : sampleRate_(sampleRate), channels_(channels),
      maxDelay_(float(std::ceil(double(kLongestDelayMs) * sampleRate / 1000.0))),
      lineSize_(std::bit_ceil(std::size_t(maxDelay_) + 2)),
      lines_(lineSize_ * std::size_t(channels), 0.0f) {
    mix_.mask = lineSize_ - 1;
    setParameters(ChorusParams{});
}

bool ChorusEffect::setParameters(const EffectParams& params) {
    const auto* chorus = std::get_if<ChorusParams>(&params);
    if (!chorus) return false;
    params_.wetDryMix = clampParam(chorus->wetDryMix, 0, 100);
    params_.depth = clampParam(chorus->depth, 0, 100);
    params_.feedback = clampParam(chorus->feedback, -99, 99);
    params_.frequency = clampParam(chorus->frequency, 0, 10);
    params_.waveform = std::clamp(chorus->waveform, 0, 1);
    params_.delayMs = clampParam(chorus->delayMs, 0, kMaxDelayMs);
    params_.phase = std::clamp(chorus->phase, 0, 4);

    mix_.wet = params_.wetDryMix / 100;
    mix_.dry = 1 - mix_.wet;
    mix_.feedback = params_.feedback / 100;
    depth_ = params_.depth / 100;
    baseDelay_ = float(double(params_.delayMs) * sampleRate_ / 1000.0);
    phaseStep_ = double(params_.frequency) / sampleRate_;
    rightOffset_ = (params_.phase - 2) * 0.25; // quarter cycles from -180 to +180 degrees
    return true;
}

void ChorusEffect::reset() {
    std::fill(lines_.begin(), lines_.end(), 0.0f);
    writePos_ = 0;
    phase_ = 0;
}

float ChorusEffect::delayAt(double phase) const {
    const double lfo = params_.waveform == 0 ? triangleOfCycle(phase) : sineOfCycle(phase);
    const float delay = baseDelay_ * (1 + depth_ * float(lfo));
    // At least one frame, so the tap never reads the slot being written.
    return std::clamp(delay, 1.0f, maxDelay_);
}

void ChorusEffect::process(float* interleaved, int frames) {
    if (frames <= 0) return;
    if (channels_ == 2) {
        processStereo(interleaved, frames);
    } else {
        for (int c = 0; c < channels_; ++c)
            processChannel(interleaved, frames, c);
    }
    writePos_ = (writePos_ + std::size_t(frames)) & mix_.mask;
    phase_ = wrapCycle(phase_ + phaseStep_ * frames);
}

// Up to a segment, but ending at a turn of the triangle, which linear ramps reproduce exactly
// only when no turn falls inside them.
int ChorusEffect::segmentLength(double phase, int framesLeft) const {
    const int length = std::min(kSegmentFrames, framesLeft);
    if (params_.waveform != 0 || phaseStep_ <= 0) return length;
    const double turn = framesToTurn(phase, phaseStep_);
    return turn < length ? std::max(1, int(turn)) : length;
}

// One frame of one channel: reads the line `delay` frames back, between two samples, feeds it
// and returns the mix.
float ChorusEffect::Mix::step(float* delayLine, std::size_t pos, float delay, float in) const {
    const int whole = int(delay); // delay >= 1, so truncation is floor
    const float fraction = delay - float(whole);
    const std::size_t tap = pos - std::size_t(whole);
    const float newer = delayLine[tap & mask];
    const float older = delayLine[(tap - 1) & mask];
    const float delayed = newer + fraction * (older - newer);
    delayLine[pos] = in + feedback * delayed + kAntiDenormal;
    return dry * in + wet * delayed;
}

#if defined(__SSE2__)
// Both channels side by side in one vector; only the reads from the lines stay scalar.
void ChorusEffect::Mix::stereo(float* frame, int count, float* left, float* right, std::size_t pos,
                               Ramp ramp) const {
    const __m128 wetV = _mm_set1_ps(wet), dryV = _mm_set1_ps(dry);
    const __m128 feedbackV = _mm_set1_ps(feedback), offset = _mm_set1_ps(kAntiDenormal);
    const __m128 slope = _mm_setr_ps(ramp.slopeLeft, ramp.slopeRight, 0, 0);
    __m128 delay = _mm_setr_ps(ramp.left, ramp.right, 1, 1);
    for (int i = 0; i < count; ++i, frame += 2, pos = (pos + 1) & mask) {
        const __m128i whole = _mm_cvttps_epi32(delay); // delay >= 1, so truncation is floor
        const __m128 fraction = _mm_sub_ps(delay, _mm_cvtepi32_ps(whole));
        const std::size_t tapLeft = pos - std::size_t(_mm_cvtsi128_si32(whole));
        const std::size_t tapRight =
            pos - std::size_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(whole, 1)));
        const __m128 newer = _mm_unpacklo_ps(_mm_load_ss(left + (tapLeft & mask)),
                                             _mm_load_ss(right + (tapRight & mask)));
        const __m128 older = _mm_unpacklo_ps(_mm_load_ss(left + ((tapLeft - 1) & mask)),
                                             _mm_load_ss(right + ((tapRight - 1) & mask)));
        const __m128 delayed = _mm_add_ps(newer, _mm_mul_ps(fraction, _mm_sub_ps(older, newer)));
        const __m128 in = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(frame));
        const __m128 feed = _mm_add_ps(_mm_add_ps(in, _mm_mul_ps(feedbackV, delayed)), offset);
        _mm_store_ss(left + pos, feed);
        _mm_store_ss(right + pos, _mm_shuffle_ps(feed, feed, 1));
        const __m128 out = _mm_add_ps(_mm_mul_ps(dryV, in), _mm_mul_ps(wetV, delayed));
        _mm_storel_pi(reinterpret_cast<__m64*>(frame), out);
        delay = _mm_add_ps(delay, slope);
    }
}
#else
void ChorusEffect::Mix::stereo(float* frame, int count, float* left, float* right, std::size_t pos,
                               Ramp ramp) const {
    for (int i = 0; i < count; ++i, frame += 2, pos = (pos + 1) & mask) {
        frame[0] = step(left, pos, ramp.left, frame[0]);
        frame[1] = step(right, pos, ramp.right, frame[1]);
        ramp.left += ramp.slopeLeft;
        ramp.right += ramp.slopeRight;
    }
}
#endif

void ChorusEffect::processStereo(float* interleaved, int frames) {
    const double phaseLeft = phase_, phaseRight = phase_ + rightOffset_;
    float delayLeft = delayAt(phaseLeft), delayRight = delayAt(phaseRight);
    const Mix mix = mix_;
    for (int start = 0, count = 0; start < frames; start += count) {
        const double advance = phaseStep_ * start;
        count = std::min(segmentLength(phaseLeft + advance, frames - start),
                         segmentLength(phaseRight + advance, frames - start));
        const double endAdvance = phaseStep_ * (start + count);
        const float endLeft = delayAt(phaseLeft + endAdvance);
        const float endRight = delayAt(phaseRight + endAdvance);
        const Ramp ramp{delayLeft, delayRight, (endLeft - delayLeft) / float(count),
                        (endRight - delayRight) / float(count)};
        mix.stereo(interleaved + 2 * std::size_t(start), count, line(0), line(1),
                   (writePos_ + std::size_t(start)) & mix.mask, ramp);
        delayLeft = endLeft;
        delayRight = endRight;
    }
}

// Other layouts, a channel at a time: odd channels follow the right oscillator, even ones the
// left.
void ChorusEffect::processChannel(float* interleaved, int frames, int channel) {
    float* delayLine = line(channel);
    const double startPhase = phase_ + (channel % 2 == 1 ? rightOffset_ : 0.0);
    const std::size_t stride = std::size_t(channels_);
    const Mix mix = mix_;
    std::size_t pos = writePos_;
    float delay = delayAt(startPhase);
    for (int start = 0, count = 0; start < frames; start += count) {
        count = segmentLength(startPhase + phaseStep_ * start, frames - start);
        const float endDelay = delayAt(startPhase + phaseStep_ * (start + count));
        const float slope = (endDelay - delay) / float(count);
        float* sample = interleaved + std::size_t(start) * stride + channel;
        float sweep = delay;
        for (int i = 0; i < count; ++i, sample += stride, pos = (pos + 1) & mix.mask) {
            *sample = mix.step(delayLine, pos, sweep, *sample);
            sweep += slope;
        }
        delay = endDelay;
    }
}

} // namespace corvala::audio
