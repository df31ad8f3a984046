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
      cutShort(source->cutShort()), rateHz(static_cast<float>(sourceRate)),
      source_(std::move(source)),
      converter_(channels, quality, sourceRate, AudioEngine::kSampleRate),
      scratch_(static_cast<std::size_t>(4096 * std::max(1, source_->channels()))), seam_(channels),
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
        // A channel that has made audio since its last seek glides to a new rate across the
        // block instead of stepping, so a hand on the record moves the pitch like a record.
        rateHz.beginBlock(rateFollowed_);
        Block& block = ring_.next();
        block.sourceStart = cursor_;
        block.wrapAt = -1;
        block.wraps = 0;
        const int frames = fillBlock(block, deviceRate);
        block.sourceStep = frames > 0 ? (cursor_ - block.sourceStart) / frames : 1.0;
        if (block.wraps > 0 || frames == 0) block.sourceStep = 1.0 / nextRatio(deviceRate, 0);
        rateHz.endBlock();
        chain_.process(block.samples, frames, channels);
        block.frames = frames;
        block.generation = generation_.load(std::memory_order_relaxed);
        block.last = frames < kBlockFrames;
        sourceEnded_ = block.last;
        rateFollowed_ = true;
        ring_.publish();
    }
    return !sourceEnded_;
}

// The ratio of the next `frames` output frames: the rate halfway through them, then the rate
// moves on by that many frames.
double Channel::nextRatio(double deviceRate, int frames) {
    const double start = rateHz.current();
    rateHz.advance(frames);
    const double hz = std::clamp((start + double(rateHz.current())) / 2, 100.0, 100000.0);
    return deviceRate / hz;
}

// Converts a block a few frames at a time, each step at the rate of its moment, wrapping back
// to the loop begin wherever the loop end falls inside it.
int Channel::fillBlock(Block& block, double deviceRate) {
    int done = 0;
    while (done < kBlockFrames) {
        const int span =
            rateHz.steady() ? kBlockFrames - done : std::min(kRateStepFrames, kBlockFrames - done);
        const double ratio = nextRatio(deviceRate, span);
        const double step = 1.0 / ratio;
        const int toEnd = framesToLoopEnd(step);
        const int wanted = std::min(span, toEnd);
        float* at = block.samples + done * channels;
        const int got = converter_.produce(at, wanted, ratio, pullFn_);
        seam_.blend(at, got);
        done += got;
        cursor_ += got * step;
        if (got < wanted) break; // the source ended
        if (got == toEnd && wrapToLoopBegin(ratio, deviceRate)) {
            block.wrapAt = done;
            ++block.wraps;
            block.wrapStart = cursor_;
            block.loopBegin = double(loop_->begin);
            block.loopEnd = double(loop_->end);
        }
    }
    return done;
}

// Output frames until the first one at or past the loop end; a channel already past it (or
// without a loop) plays on.
int Channel::framesToLoopEnd(double step) const {
    if (!loop_ || cursor_ >= double(loop_->end)) return kBlockFrames + 1;
    // A cursor short of the end by rounding alone counts as there: the seam of a resampled
    // loop must not slip a frame because a sum of steps came out a hair low.
    constexpr double kRounding = 1e-3;
    const double frames = std::ceil((double(loop_->end) - cursor_) / step - kRounding);
    return static_cast<int>(std::clamp(frames, 1.0, double(kBlockFrames + 1)));
}

// The decoder goes back to the loop begin; the source frames the end would have gone on with
// are kept for the crossfade. The cursor keeps how far the last frame overshot the end, so the
// seams of a resampled loop do not drift from one pass to the next.
bool Channel::wrapToLoopBegin(double ratio, double deviceRate) {
    const int fade = seam_.frames(deviceRate);
    seam_.start(converter_.produce(seam_.tail(), fade, ratio, pullFn_), fade);
    if (!seekSource(loop_->begin)) {
        loop_.reset(); // a decoder that cannot go back plays on after its tail
        return false;
    }
    cursor_ = double(loop_->begin) + (cursor_ - double(loop_->end));
    return true;
}

bool Channel::setLoop(std::optional<LoopFrames> loop) {
    loop_ = loop;
    return loop_ && cursor_ >= double(loop_->end);
}

// The decoder starts the converter's history before the frame, so that the first frames
// after a seek or a loop's seam are filtered as they would be in the middle of the track.
bool Channel::seekSource(std::int64_t frame) {
    const std::int64_t history =
        decodeOnly ? 0 : std::min<std::int64_t>(frame, converter_.historyFrames());
    if (!source_->seek(frame - history)) return false;
    decodeFrame_ = frame - history;
    converter_.reset(static_cast<int>(history));
    return true;
}

bool Channel::seek(std::int64_t frame) {
    frame = std::clamp<std::int64_t>(frame, 0, lengthFrames);
    if (!seekSource(frame)) return false;
    cursor_ = static_cast<double>(frame);
    sourceEnded_ = false;
    chain_.reset();
    seam_.clear();
    rateFollowed_ = false;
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

void Channel::popBlock() {
    ring_.pop();
    readOffset_ = 0;
    wrapHeard_ = false;
}

// The source frame the next frame of `block` plays, counting on from the loop begin after a
// wrap, so a looping channel's position never leaves its loop.
void Channel::noteHeard(const Block& block) {
    const bool wrapped = block.wrapAt >= 0 && readOffset_ >= block.wrapAt;
    double frame = wrapped ? block.wrapStart + (readOffset_ - block.wrapAt) * block.sourceStep
                           : block.sourceStart + readOffset_ * block.sourceStep;
    if (block.wrapAt >= 0 && frame >= block.loopEnd) frame -= block.loopEnd - block.loopBegin;
    storeHeard(frame, block.generation);
    heardStep_.store(static_cast<float>(block.sourceStep), std::memory_order_relaxed);
    if (wrapped && !wrapHeard_) {
        wrapHeard_ = true;
        wraps_.fetch_add(static_cast<std::uint64_t>(block.wraps), std::memory_order_release);
    }
}

void Channel::dropStaleBlocks() {
    const auto generation = generation_.load(std::memory_order_acquire);
    while (Block* block = ring_.front()) {
        if (block->generation == generation) break;
        popBlock();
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
        noteHeard(*block);
        if (readOffset_ >= block->frames) {
            const bool last = block->last;
            popBlock();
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
