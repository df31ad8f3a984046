#include "audio/effects/ParamEqEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvala::audio {

namespace {

constexpr float kMinCenterHz = 80;
constexpr float kMaxCenterHz = 16000;

// Added to the feed-forward sum so a decaying tail settles on a tiny constant instead of
// passing through subnormal floats on its way out.
constexpr double kAntiDenormal = 1e-18;

enum History { X1 = 0, X2 = 1, Y1 = 2, Y2 = 3, HistoryKinds = 4 };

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
    updateCoefficients();
    return true;
}

void ParamEqEffect::updateCoefficients() {
    const bool wasBypassed = bypass_;
    bypass_ = params_.gainDb == 0;
    // History left over from before a bypass would play back as a click.
    if (wasBypassed && !bypass_) reset();

    const double amplitude = std::pow(10.0, params_.gainDb / 40.0);
    const double w0 = 2 * std::numbers::pi * params_.centerHz / sampleRate_;
    const double octaves = params_.bandwidth / 12.0;
    const double alpha =
        std::sin(w0) * std::sinh(std::numbers::ln2 / 2 * octaves * w0 / std::sin(w0));
    const double a0 = 1 + alpha / amplitude;
    b0_ = (1 + alpha * amplitude) / a0;
    b1_ = -2 * std::cos(w0) / a0;
    b2_ = (1 - alpha * amplitude) / a0;
    a1_ = b1_;
    a2_ = (1 - alpha / amplitude) / a0;
}

void ParamEqEffect::reset() { std::fill(history_.begin(), history_.end(), 0.0); }

void ParamEqEffect::process(float* interleaved, int frames) {
    if (bypass_ || frames <= 0) return;
#if defined(__SSE2__)
    if (channels_ == 2) {
        processStereo(interleaved, frames);
        return;
    }
#endif
    processChannels(interleaved, frames);
}

// Any channel count, one channel at a time. Direct form I keeps a single multiply-add on the
// y[-1] feedback path, the only part that cannot start before the previous output exists.
void ParamEqEffect::processChannels(float* interleaved, int frames) {
    const double b0 = b0_, b1 = b1_, b2 = b2_, a1 = a1_, a2 = a2_;
    const std::size_t stride = std::size_t(channels_);
    for (int c = 0; c < channels_; ++c) {
        double* h = history_.data() + c;
        double x1 = h[X1 * stride], x2 = h[X2 * stride], y1 = h[Y1 * stride], y2 = h[Y2 * stride];
        float* sample = interleaved + c;
        for (int i = 0; i < frames; ++i, sample += stride) {
            const double x = *sample;
            const double feed = b0 * x + b1 * x1 + b2 * x2 - a2 * y2 + kAntiDenormal;
            const double y = feed - a1 * y1;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            *sample = float(y);
        }
        h[X1 * stride] = x1;
        h[X2 * stride] = x2;
        h[Y1 * stride] = y1;
        h[Y2 * stride] = y2;
    }
}

#if defined(__SSE2__)
// Both channels in one vector, two frames per step. The second output is expanded in terms of
// the history rather than of the first output, which halves the length of the feedback chain
// that bounds the speed of a recursive filter.
void ParamEqEffect::processStereo(float* interleaved, int frames) {
    const __m128d b0 = _mm_set1_pd(b0_), b1 = _mm_set1_pd(b1_), b2 = _mm_set1_pd(b2_);
    const __m128d a1 = _mm_set1_pd(a1_), a2 = _mm_set1_pd(a2_);
    const __m128d c1 = _mm_set1_pd(a1_ * a1_ - a2_), c2 = _mm_set1_pd(a1_ * a2_);
    const __m128d offset = _mm_set1_pd(kAntiDenormal);
    double* h = history_.data();
    __m128d x1 = _mm_loadu_pd(h + 2 * X1), x2 = _mm_loadu_pd(h + 2 * X2);
    __m128d y1 = _mm_loadu_pd(h + 2 * Y1), y2 = _mm_loadu_pd(h + 2 * Y2);
    const int pairs = frames / 2;
    float* p = interleaved;
    for (int i = 0; i < pairs; ++i, p += 4) {
        const __m128 in = _mm_loadu_ps(p);
        const __m128d xa = _mm_cvtps_pd(in);
        const __m128d xb = _mm_cvtps_pd(_mm_movehl_ps(in, in));
        const __m128d feedA = _mm_add_pd(
            _mm_add_pd(_mm_mul_pd(b0, xa), _mm_mul_pd(b1, x1)),
            _mm_add_pd(_mm_mul_pd(b2, x2), offset));
        const __m128d feedB = _mm_add_pd(
            _mm_add_pd(_mm_mul_pd(b0, xb), _mm_mul_pd(b1, xa)),
            _mm_add_pd(_mm_mul_pd(b2, x1), offset));
        // yb = feedB - a1 ya - a2 y1, with ya substituted.
        const __m128d restB = _mm_add_pd(_mm_sub_pd(feedB, _mm_mul_pd(a1, feedA)),
                                         _mm_mul_pd(c2, y2));
        const __m128d ya = _mm_sub_pd(_mm_sub_pd(feedA, _mm_mul_pd(a2, y2)), _mm_mul_pd(a1, y1));
        const __m128d yb = _mm_add_pd(restB, _mm_mul_pd(c1, y1));
        x2 = xa;
        x1 = xb;
        y2 = ya;
        y1 = yb;
        _mm_storeu_ps(p, _mm_movelh_ps(_mm_cvtpd_ps(ya), _mm_cvtpd_ps(yb)));
    }
    _mm_storeu_pd(h + 2 * X1, x1);
    _mm_storeu_pd(h + 2 * X2, x2);
    _mm_storeu_pd(h + 2 * Y1, y1);
    _mm_storeu_pd(h + 2 * Y2, y2);
    if (frames % 2) processChannels(p, 1);
}
#else
void ParamEqEffect::processStereo(float* interleaved, int frames) {
    processChannels(interleaved, frames);
}
#endif

} // namespace corvala::audio
