#include "audio/Channel.h"

#include <algorithm>
#include <cmath>

namespace corvala::audio {

namespace {
constexpr std::uint64_t kFrameMask = (std::uint64_t{1} << 48) - 1;

int outputChannels(const Source& source, std::uint32_t flags) {
    return (flags & kSampleMono) || source.channels() == 1 ? 1 : 2;
}
} // namespace

void History::append(const float* interleaved, int frames, int channels) {
    auto at = write_.load(std::memory_order_relaxed);
    const int right = channels - 1;
    for (int i = 0; i < frames; ++i) {
        left_[(at + i) % kFrames] = interleaved[i * channels];
        right_[(at + i) % kFrames] = interleaved[i * channels + right];
    }
    write_.store(at + frames, std::memory_order_release);
}

void History::last(int frames, float* left, float* right) const {
    auto end = write_.load(std::memory_order_acquire);
    for (int i = 0; i < frames; ++i) {
        auto back = static_cast<std::uint64_t>(frames - i);
        bool present = back <= end && back <= static_cast<std::uint64_t>(kFrames);
        left[i] = present ? left_[(end - back) % kFrames] : 0.0f;
        right[i] = present ? right_[(end - back) % kFrames] : 0.0f;
    }
}

Channel::Channel(Handle handle, std::unique_ptr<Source> source, std::uint32_t flags, bool isModule,
                 int ringBlocks, ResampleQuality quality)
    : handle(handle), flags(flags), isModule(isModule), decodeOnly(flags & kStreamDecode),
      sourceRate(source->sampleRate()), channels(outputChannels(*source, flags)),
      bytesPerSample(flags & kSampleFloat ? 4 : 2), lengthFrames(source->lengthFrames()),
      source_(std::move(source)), converter_(channels, quality),
      scratch_(static_cast<std::size_t>(4096 * std::max(1, source_->channels()))),
      ring_(decodeOnly ? 1 : ringBlocks) {
    pullFn_ = [this](float* out, std::int64_t frames) { return pull(out, frames); };
}

// Reads source frames and maps them to this channel's channel count (mono mix-down, or the
// first two channels of a multi-channel file).
std::int64_t Channel::pull(float* out, std::int64_t frames) {
    const int sourceChannels = source_->channels();
    if (sourceChannels == channels) {
        auto got = source_->read(out, frames);
        decodeFrame_ += got;
        return got;
    }
    std::int64_t total = 0;
    const std::int64_t chunk = static_cast<std::int64_t>(scratch_.size()) / sourceChannels;
    while (total < frames) {
        auto got = source_->read(scratch_.data(), std::min(chunk, frames - total));
        for (std::int64_t f = 0; f < got; ++f) {
            const float* in = &scratch_[f * sourceChannels];
            float* to = out + (total + f) * channels;
            if (channels == 1) {
                float sum = 0;
                for (int c = 0; c < sourceChannels; ++c)
                    sum += in[c];
                to[0] = sum / static_cast<float>(sourceChannels);
            } else {
                to[0] = in[0];
                to[1] = in[1];
            }
        }
        total += got;
        if (got == 0) break;
    }
    decodeFrame_ += total;
    return total;
}

// Blocks made since the last seek and not yet consumed. The blocks before them are stale and
// left for the callback to drop; they do not count towards the lead.
int Channel::freshBlocks() const {
    return static_cast<int>(ring_.published() - std::max(ring_.consumed(), freshFrom_));
}

bool Channel::produce(double deviceRate, int leadBlocks) {
    // Only `leadBlocks` ahead of what is heard: a new frequency or effect is heard that soon.
    while (!sourceEnded_ && !ring_.full() && freshBlocks() < leadBlocks) {
        double hz = frequency.load(std::memory_order_relaxed);
        if (hz <= 0) hz = sourceRate;
        hz = std::clamp(hz, 100.0, 100000.0);
        const double ratio = deviceRate / hz;
        Block& block = ring_.next();
        int frames = converter_.produce(block.samples, kBlockFrames, ratio, pullFn_);
        chain_.process(block.samples, frames, channels);
        block.frames = frames;
        block.sourceStart = cursor_;
        block.sourceStep = 1.0 / ratio;
        block.generation = generation_.load(std::memory_order_relaxed);
        block.last = frames < kBlockFrames;
        cursor_ += frames / ratio;
        sourceEnded_ = block.last;
        ring_.publish();
    }
    return !sourceEnded_;
}

bool Channel::seek(std::int64_t frame) {
    frame = std::clamp<std::int64_t>(frame, 0, lengthFrames);
    if (!source_->seek(frame)) return false;
    decodeFrame_ = frame;
    cursor_ = static_cast<double>(frame);
    sourceEnded_ = false;
    converter_.reset();
    chain_.reset();
    seekTarget_.store(frame, std::memory_order_relaxed);
    freshFrom_ = ring_.published();
    generation_.fetch_add(1, std::memory_order_acq_rel);
    ended_.store(false, std::memory_order_release);
    return true;
}

std::int64_t Channel::decode(float* out, std::int64_t frames) {
    if (sourceEnded_) return 0;
    auto got = pull(out, frames);
    if (got < frames) sourceEnded_ = true;
    chain_.process(out, static_cast<int>(got), channels);
    return got;
}

std::int64_t Channel::heardFrame() const {
    if (decodeOnly) return decodeFrame_;
    auto heard = heard_.load(std::memory_order_acquire);
    auto generation = generation_.load(std::memory_order_acquire);
    if ((heard >> 48) != (generation & 0xffff))
        return seekTarget_.load(std::memory_order_relaxed); // nothing heard since the seek
    return static_cast<std::int64_t>(heard & kFrameMask);
}

void Channel::storeHeard(double frame, std::uint32_t generation) {
    auto whole = static_cast<std::uint64_t>(std::clamp<double>(frame, 0.0, double(lengthFrames)));
    heard_.store((std::uint64_t{generation & 0xffff} << 48) | (whole & kFrameMask),
                 std::memory_order_release);
}

void Channel::dropStaleBlocks() {
    const auto generation = generation_.load(std::memory_order_acquire);
    while (Block* block = ring_.front()) {
        if (block->generation == generation) break;
        ring_.pop();
        readOffset_ = 0;
    }
}

// Balance: panning to one side lowers the other; a mono channel is panned the same way.
template <int Channels> void Channel::mixBlock(const float* in, float* out, int frames) {
    history_.append(in, frames, Channels);
    if (volume.steady() && pan.steady()) return mixSteady<Channels>(in, out, frames);
    for (int i = 0; i < frames; ++i) {
        const float v = volume.next();
        const float p = pan.next();
        out[2 * i] += in[i * Channels] * v * std::min(1.0f, 1.0f - p);
        out[2 * i + 1] += in[i * Channels + Channels - 1] * v * std::min(1.0f, 1.0f + p);
    }
}

template <int Channels> void Channel::mixSteady(const float* in, float* out, int frames) {
    const float v = volume.current();
    const float p = pan.current();
    const float leftGain = v * std::min(1.0f, 1.0f - p);
    const float rightGain = v * std::min(1.0f, 1.0f + p);
    for (int i = 0; i < frames; ++i) {
        out[2 * i] += in[i * Channels] * leftGain;
        out[2 * i + 1] += in[i * Channels + Channels - 1] * rightGain;
    }
}

void Channel::mixInto(float* out, int frames) {
    int done = 0;
    while (done < frames) {
        Block* block = ring_.front();
        if (!block) {
            stalled_.store(true, std::memory_order_relaxed);
            return;
        }
        stalled_.store(false, std::memory_order_relaxed);
        const int n = std::min(frames - done, block->frames - readOffset_);
        const float* in = block->samples + readOffset_ * channels;
        if (channels == 1)
            mixBlock<1>(in, out + 2 * done, n);
        else
            mixBlock<2>(in, out + 2 * done, n);
        readOffset_ += n;
        done += n;
        storeHeard(block->sourceStart + readOffset_ * block->sourceStep, block->generation);
        heardStep_.store(static_cast<float>(block->sourceStep), std::memory_order_relaxed);
        if (readOffset_ >= block->frames) {
            const bool last = block->last;
            ring_.pop();
            readOffset_ = 0;
            if (last) {
                storeHeard(double(lengthFrames), block->generation);
                ended_.store(true, std::memory_order_release);
                sounding = false;
                return;
            }
        }
    }
}

} // namespace corvala::audio
