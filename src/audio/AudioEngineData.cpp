// AudioEngine: sample data, FFT and levels.
#include "audio/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvala::audio {

namespace {
std::int16_t toPcm(float sample) {
    return static_cast<std::int16_t>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

// The same, eight samples at a time where the processor can: a temporary WAV converts every
// sample of a track, and one at a time that is a fifth of the decoding's cost. The vector
// conversion rounds to nearest even, as lrint does.
void toPcm(const float* in, std::int16_t* out, std::size_t count) {
    // Shared by the vector loop and the scalar tail, so the tail picks up exactly where the vector
    // loop stopped.
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 low = _mm_set1_ps(-1.0f), high = _mm_set1_ps(1.0f), scale = _mm_set1_ps(32767.0f);
    // Clamps four floats to [-1, 1], scales them, then converts them to int32 with the current
    // rounding mode, which matches lrint in the scalar path.
    const auto scaled = [&](const float* four) {
        return _mm_cvtps_epi32(
            _mm_mul_ps(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(four), low), high), scale));
    };
    // Each pass packs two groups of four int32 into eight int16 with signed saturation. The values
    // are already within ±32767, so saturation never changes them. With a count of 13, this loop
    // converts samples 0..7 and the tail converts 8..12.
    for (; i + 8 <= count; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packs_epi32(scaled(in + i), scaled(in + i + 4)));
#endif
    // Converts the last count % 8 samples, or every sample when SSE2 is not available.
    for (; i < count; ++i)
        out[i] = toPcm(in[i]);
}

// Packs the left peak into the low 16 bits and the right peak into the high 16 bits. Each peak is
// capped at 1.0, which gives 32768 (0x8000), so a half never overflows. For example, left 0.5 and
// right 1.0 give 0x80004000.
std::uint32_t toLevelWord(float left, float right) {
    auto scale = [](float peak) {
        return static_cast<std::uint32_t>(std::lround(std::min(peak, 1.0f) * 32768.0f));
    };
    return scale(left) | (scale(right) << 16);
}

// Both peaks start at zero, so zero frames report silence. fabs makes negative excursions count as
// much as positive ones.
void peaks(const float* left, const float* right, int frames, float& peakLeft, float& peakRight) {
    peakLeft = peakRight = 0;
    for (int i = 0; i < frames; ++i) {
        peakLeft = std::max(peakLeft, std::fabs(left[i]));
        peakRight = std::max(peakRight, std::fabs(right[i]));
    }
}

// Decodes `frames` frames of a decode stream as float; returns the frames decoded.
std::int64_t decodeFloats(Channel& channel, std::vector<float>& out, std::int64_t frames) {
    // Sized for `frames` interleaved frames, but decode may return fewer near the end of the
    // stream. readMutex serialises this read against other readers of the same channel, such as
    // isActive.
    out.resize(static_cast<std::size_t>(frames * channel.channels));
    std::lock_guard lock(channel.readMutex);
    return channel.decode(out.data(), frames);
}

// Mono mix of interleaved frames, padded with silence to `size`.
std::vector<float> monoOf(const std::vector<float>& interleaved, std::int64_t frames, int channels,
                          int size) {
    // Frames past `size` are dropped, and missing frames stay 0. Each kept frame is the average of
    // all its channels.
    std::vector<float> mono(static_cast<std::size_t>(size), 0.0f);
    for (std::int64_t f = 0; f < std::min<std::int64_t>(frames, size); ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += interleaved[f * channels + c];
        mono[f] = sum / static_cast<float>(channels);
    }
    return mono;
}
} // namespace

std::int64_t AudioEngine::getData(Handle channel, void* buffer, std::uint32_t length) try {
    // Only the lookup runs under the engine mutex. `found` holds a shared owner, so the channel
    // outlives the unlock even if another thread frees it.
    std::unique_lock lock(engine_->mutex);
    Engine& e = *engine_;
    auto found = e.channel(channel);
    if (!found) return -1;
    lock.unlock(); // decoding must not hold up other calls
    float magnitudes[Spectrum::kBins];
    // In FFT mode, kBins magnitudes are copied out and their byte size is returned.
    if (length == kDataFft2048) {
        std::vector<float> mono;
        // A decode stream gives up the next kSize frames, so its position advances. A playing
        // channel is read from its history of recently rendered frames, and nothing is consumed.
        if (found->decodeOnly) {
            std::vector<float> frames;
            auto got = decodeFloats(*found, frames, Spectrum::kSize);
            // Zero frames decoded means the stream is exhausted. A partial read is padded with
            // silence by monoOf instead.
            if (got == 0) {
                e.error = EngineError::Ended;
                return -1;
            }
            mono = monoOf(frames, got, found->channels, Spectrum::kSize);
        } else {
            std::vector<float> left(Spectrum::kSize), right(Spectrum::kSize);
            found->history().last(Spectrum::kSize, left.data(), right.data());
            mono.resize(Spectrum::kSize);
            for (int i = 0; i < Spectrum::kSize; ++i)
                mono[i] = 0.5f * (left[i] + right[i]);
        }
        e.spectrum.compute(mono.data(), magnitudes);
        std::memcpy(buffer, magnitudes, sizeof magnitudes);
        e.error = EngineError::Ok;
        return sizeof magnitudes;
    }
    // Raw sample data is only offered for decode streams. An output channel's audio belongs to its
    // device.
    if (!found->decodeOnly) {
        e.error = EngineError::NotAvailable;
        return -1;
    }
    // Floats are returned when the caller sets kDataFloat or the channel itself holds 4-byte
    // samples. Otherwise samples become 16-bit PCM. The flag bit is stripped before the byte count
    // is used.
    const bool asFloat = (length & kDataFloat) || found->bytesPerSample == 4;
    const std::int64_t bytes = length & ~kDataFloat;
    const std::int64_t sampleBytes = asFloat ? 4 : 2;
    // Rounds down to whole frames. For example, a length of 4096 on a stereo channel gives 1024
    // frames as 16-bit or 512 frames as float.
    const std::int64_t frames = bytes / (sampleBytes * found->channels);
    // Kept per thread: a job decoding a track asks for the same size again and again, and a new
    // buffer would be zeroed every time.
    thread_local std::vector<float> decoded;
    const auto got = decodeFloats(*found, decoded, frames);
    // Asking for zero frames is not an end condition. It succeeds and returns 0.
    if (got == 0 && frames > 0) {
        e.error = EngineError::Ended;
        return -1;
    }
    // Built from `got` rather than `frames`, so a short read at the end of the stream writes and
    // reports only what was decoded.
    const auto samples = static_cast<std::size_t>(got * found->channels);
    if (asFloat) {
        std::memcpy(buffer, decoded.data(), samples * sizeof(float));
    } else {
        toPcm(decoded.data(), static_cast<std::int16_t*>(buffer), samples);
    }
    e.error = EngineError::Ok;
    return static_cast<std::int64_t>(samples) * sampleBytes;
} catch (...) {
    return engine_->caught(-1);
}

std::uint32_t AudioEngine::level(Handle channel) try {
    // A real level word cannot be all ones, because each 16-bit half is at most 0x8000.
    constexpr std::uint32_t kFailed = 0xFFFFFFFF;
    std::unique_lock lock(engine_->mutex);
    Engine& e = *engine_;
    auto found = e.channel(channel);
    if (!found) return kFailed;
    // Read while still locked, since `requested` is engine state guarded by the mutex.
    const bool playing = found->requested == Activity::Playing && !found->ended();
    lock.unlock();
    // An output channel that is paused, stopped or finished reports a level of 0 with no error.
    if (!found->decodeOnly && !playing) {
        e.error = EngineError::Ok;
        return 0; // nothing is being heard
    }
    float peakLeft = 0, peakRight = 0;
    if (found->decodeOnly) {
        std::vector<float> frames;
        // A fifth of a tenth of a second at the source rate: 882 frames at 44100 Hz. Measuring a
        // decode stream consumes these frames.
        const std::int64_t twentyMs = found->sourceRate / 50;
        const auto got = decodeFloats(*found, frames, twentyMs);
        if (got == 0) {
            e.error = EngineError::Ended;
            return kFailed;
        }
        // Left is read from channel 0 and right from the last channel. A mono stream therefore
        // reports the same peak for both halves.
        const int last = found->channels - 1;
        for (std::int64_t f = 0; f < got; ++f) {
            peakLeft = std::max(peakLeft, std::fabs(frames[f * found->channels]));
            peakRight = std::max(peakRight, std::fabs(frames[f * found->channels + last]));
        }
    } else {
        // 882 frames at the fixed output rate. Both buffers live on the stack.
        constexpr int kTwentyMs = AudioEngine::kSampleRate / 50;
        float left[kTwentyMs], right[kTwentyMs];
        found->history().last(kTwentyMs, left, right);
        peaks(left, right, kTwentyMs, peakLeft, peakRight);
    }
    e.error = EngineError::Ok;
    return toLevelWord(peakLeft, peakRight);
} catch (...) {
    return engine_->caught(0xFFFFFFFFu);
}

} // namespace corvala::audio
