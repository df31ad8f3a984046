#include "audio/effects/ParamEqEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvala::audio {

namespace {

// DirectX stops at 80 Hz; the equaliser's lowest band is labelled, and must sit at, 60 Hz.
constexpr float kMinCenterHz = 20;
constexpr float kMaxCenterHz = 16000;

// Fed into the resonance so a decaying tail settles on a tiny constant instead of passing
// through subnormal numbers on its way out.
constexpr double kAntiDenormal = 1e-18;

enum History { X1 = 0, X2 = 1, V1 = 2, V2 = 3, HistoryKinds = 4 };

float clampParam(float value, float low, float high) {
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

} // namespace

ParamEqEffect::ParamEqEffect(int sampleRate, int channels)
    : sampleRate_(sampleRate), channels_(channels),
      history_(std::size_t(HistoryKinds) * std::size_t(channels), 0.0) {
    setParameters(ParamEqParams{});
}

bool ParamEqEffect::setParameters(const EffectParams& params) {
    const auto* eq = std::get_if<ParamEqParams>(&params);
    if (!eq) return false;
    // Like DirectX, the centre may not exceed a third of the sample rate.
    const float highest = std::min(kMaxCenterHz, float(sampleRate_) / 3);
    params_.centerHz = std::min(clampParam(eq->centerHz, kMinCenterHz, kMaxCenterHz), highest);
    params_.bandwidth = clampParam(eq->bandwidth, 1, 36);
    params_.gainDb = clampParam(eq->gainDb, -15, 15);
    if (processed_ && params_.gainDb != gainDb_) {
        glideStepDb_ = (params_.gainDb - gainDb_) / kGlideSteps;
        glideSteps_ = kGlideSteps;
    } else if (!processed_) {
        gainDb_ = params_.gainDb;
        glideSteps_ = 0;
    }
    updateCoefficients();
    return true;
}

void ParamEqEffect::updateCoefficients() {
    const bool wasBypassed = bypass_;
    bypass_ = gainDb_ == 0 && glideSteps_ == 0;
    // History left over from before a bypass would play back as a click.
    if (wasBypassed && !bypass_) reset();

    const double amplitude = std::pow(10.0, gainDb_ / 40.0);
    const double w0 = 2 * std::numbers::pi * params_.centerHz / sampleRate_;
    const double octaves = params_.bandwidth / 12.0;
    const double alpha =
        std::sin(w0) * std::sinh(std::numbers::ln2 / 2 * octaves * w0 / std::sin(w0));
    const double a0 = 1 + alpha / amplitude;
    k_ = alpha * (amplitude - 1 / amplitude) / a0;
    a1_ = -2 * std::cos(w0) / a0;
    a2_ = (1 - alpha / amplitude) / a0;

    // Follows the recursion with no input from v[-1] = 1, v[-2] = 0 and from v[-1] = 0,
    // v[-2] = 1: the weights the two carry into each of the next values.
    const auto unroll = [this](double previous, double beforeThat, auto& weights) {
        for (double& weight : weights) {
            weight = -a1_ * previous - a2_ * beforeThat;
            beforeThat = previous;
            previous = weight;
        }
    };
    unroll(1, 0, fromV1_);
    unroll(0, 1, fromV2_);
}

void ParamEqEffect::reset() {
    std::fill(history_.begin(), history_.end(), 0.0);
}

// Any channel count, one channel at a time.
void ParamEqEffect::processChannels(float* interleaved, int frames) {
    const double k = k_, a1 = a1_, a2 = a2_;
    const std::size_t stride = std::size_t(channels_);
    for (int c = 0; c < channels_; ++c) {
        double* h = history_.data() + c;
        double x1 = h[X1 * stride], x2 = h[X2 * stride], v1 = h[V1 * stride], v2 = h[V2 * stride];
        float* sample = interleaved + c;
        for (int i = 0; i < frames; ++i, sample += stride) {
            const double x = *sample;
            const double v = (x - x2 + kAntiDenormal - a2 * v2) - a1 * v1;
            *sample = float(x + k * v);
            x2 = x1;
            x1 = x;
            v2 = v1;
            v1 = v;
        }
        h[X1 * stride] = x1;
        h[X2 * stride] = x2;
        h[V1 * stride] = v1;
        h[V2 * stride] = v2;
    }
}

#if defined(__SSE2__)
// Both channels at once, four frames per step. A recursive filter is bound by the latency of
// its feedback, so all four new values of v are written directly in terms of the two before
// the step (fromV1_, fromV2_); the work on the inputs does not wait on the feedback and
// overlaps with it. Where the processor has fused multiply-add, a second build of the loop
// uses it (about a quarter faster); the choice is made once, when the program loads.
// The thread sanitizer's runtime starts after ifunc resolvers run, so its builds do without.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("fma", "default")))
#endif
void ParamEqEffect::processStereo(float* interleaved, int frames) {
    const __m128d k = _mm_set1_pd(k_), a1 = _mm_set1_pd(a1_), a2 = _mm_set1_pd(a2_);
    const __m128d offset = _mm_set1_pd(kAntiDenormal);
    __m128d p[kLookAhead], q[kLookAhead];
    for (int j = 0; j < kLookAhead; ++j) {
        p[j] = _mm_set1_pd(fromV1_[j]);
        q[j] = _mm_set1_pd(fromV2_[j]);
    }
    double* h = history_.data();
    __m128d x1 = _mm_loadu_pd(h + 2 * X1), x2 = _mm_loadu_pd(h + 2 * X2);
    __m128d v1 = _mm_loadu_pd(h + 2 * V1), v2 = _mm_loadu_pd(h + 2 * V2);
    float* frame = interleaved;
    for (int left = frames; left >= kLookAhead; left -= kLookAhead, frame += 2 * kLookAhead) {
        const __m128 first = _mm_loadu_ps(frame), second = _mm_loadu_ps(frame + 4);
        const __m128d x[kLookAhead] = {
            _mm_cvtps_pd(first), _mm_cvtps_pd(_mm_movehl_ps(first, first)), _mm_cvtps_pd(second),
            _mm_cvtps_pd(_mm_movehl_ps(second, second))};
        // The input's share of each v, carried along the step (__m128d takes + - * directly
        // in GCC and Clang, which keeps the formulas readable).
        __m128d u[kLookAhead] = {x[0] - x2 + offset, x[1] - x1, x[2] - x[0], x[3] - x[1]};
        u[1] -= a1 * u[0];
        u[2] -= a1 * u[1] + a2 * u[0];
        u[3] -= a1 * u[2] + a2 * u[1];
        __m128d v[kLookAhead], y[kLookAhead];
        for (int j = 0; j < kLookAhead; ++j) {
            v[j] = u[j] + (p[j] * v1 + q[j] * v2);
            y[j] = x[j] + k * v[j];
        }
        _mm_storeu_ps(frame, _mm_movelh_ps(_mm_cvtpd_ps(y[0]), _mm_cvtpd_ps(y[1])));
        _mm_storeu_ps(frame + 4, _mm_movelh_ps(_mm_cvtpd_ps(y[2]), _mm_cvtpd_ps(y[3])));
        x2 = x[2];
        x1 = x[3];
        v2 = v[2];
        v1 = v[3];
    }
    _mm_storeu_pd(h + 2 * X1, x1);
    _mm_storeu_pd(h + 2 * X2, x2);
    _mm_storeu_pd(h + 2 * V1, v1);
    _mm_storeu_pd(h + 2 * V2, v2);
    processChannels(frame, frames % kLookAhead);
}
#else
void ParamEqEffect::processStereo(float* interleaved, int frames) {
    processChannels(interleaved, frames);
}
#endif

void ParamEqEffect::process(float* interleaved, int frames) {
    if (frames <= 0) return;
    processed_ = true;
    while (glideSteps_ > 0 && frames > 0) {
        const int count = std::min(frames, kGlideFrames);
        gainDb_ = --glideSteps_ == 0 ? params_.gainDb : gainDb_ + glideStepDb_;
        updateCoefficients();
        filter(interleaved, count);
        interleaved += std::size_t(count) * std::size_t(channels_);
        frames -= count;
    }
    filter(interleaved, frames);
}

void ParamEqEffect::filter(float* interleaved, int frames) {
    if (bypass_ || frames <= 0) return;
    if (channels_ == 2) {
        processStereo(interleaved, frames);
    } else {
        processChannels(interleaved, frames);
    }
}

} // namespace corvala::audio
