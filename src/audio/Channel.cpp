#include "audio/Channel.h"

#include "audio/Realtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace corvala::audio {

namespace {
constexpr std::uint64_t kFrameMask = (std::uint64_t{1} << 48) - 1;

int outputChannels(const Source& source, std::uint32_t flags) {
    return (flags & kSampleMono) || source.channels() == 1 ? 1 : 2;
}

// A short file is cached whole; a decode stream is read by its caller and needs no cache.
std::int64_t cacheFrames(bool decodeOnly, int sourceRate, std::int64_t lengthFrames) {
    if (decodeOnly) return 1;
    const std::int64_t most = std::int64_t{Channel::kCacheSeconds} * sourceRate;
    return std::clamp(lengthFrames + 1, 2 * Channel::kReadyFrames, std::max(most, 2 * Channel::kReadyFrames));
}
} // namespace

void History::append(const float* interleaved, int frames, int channels) {
    auto at = write_.load(std::memory_order_relaxed);
    const int right = channels - 1;
    for (int i = 0; i < frames; ++i) {
        left_[(at + i) % kFrames].store(interleaved[i * channels], std::memory_order_relaxed);
        right_[(at + i) % kFrames].store(interleaved[i * channels + right],
                                         std::memory_order_relaxed);
    }
    write_.store(at + frames, std::memory_order_release);
}

// The writer never waits for a reader: a copy it overtook is made again, and frames it went
// over while the copy was taken read as silence rather than as a mix of two moments.
void History::last(int frames, float* left, float* right) const {
    frames = std::min(frames, kFrames);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto end = write_.load(std::memory_order_acquire);
        for (int i = 0; i < frames; ++i) {
            auto back = static_cast<std::uint64_t>(frames - i);
            bool present = back <= end;
            left[i] = present ? left_[(end - back) % kFrames].load(std::memory_order_relaxed) : 0.0f;
            right[i] =
                present ? right_[(end - back) % kFrames].load(std::memory_order_relaxed) : 0.0f;
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        const auto overwritten = write_.load(std::memory_order_relaxed) - end;
        if (overwritten <= static_cast<std::uint64_t>(kFrames - frames)) return;
    }
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
}

Channel::Channel(Handle handle, std::unique_ptr<Source> source, std::uint32_t flags, bool isModule,
                 int ringBlocks, ResampleQuality quality)
    : handle(handle), flags(flags), isModule(isModule), decodeOnly(flags & kStreamDecode),
      sourceRate(source->sampleRate()), channels(outputChannels(*source, flags)),
      bytesPerSample(flags & kSampleFloat ? 4 : 2), lengthFrames(source->lengthFrames()),
      cutShort(source->cutShort()), rateHz(static_cast<float>(sourceRate)),
      source_(std::move(source)),
      scratch_(static_cast<std::size_t>(4096 * std::max(1, source_->channels()))),
      cache_(channels, cacheFrames(decodeOnly, sourceRate, lengthFrames),
             std::int64_t{kKeepBehindSeconds} * sourceRate),
      converter_(channels, quality, sourceRate, AudioEngine::kSampleRate), seam_(channels),
      ring_(decodeOnly ? 1 : ringBlocks) {
    readFn_ = [this](float* out, std::int64_t frames) { return pullSource(out, frames); };
    seekFn_ = [this](std::int64_t frame) { return source_->seek(frame); };
    pullFn_ = [this](float* out, std::int64_t frames) { return pull(out, frames); };
}

// Reads source frames and maps them to this channel's channel count (mono mix-down, or the
// first two channels of a multi-channel file). The reader's, or a decode stream's caller's.
std::int64_t Channel::pullSource(float* out, std::int64_t frames) {
    const int sourceChannels = source_->channels();
    if (sourceChannels == channels) return source_->read(out, frames);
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
    return total;
}

// What the rate converter pulls: the file itself for a decode stream, else the cache, which
// cacheReady() made sure holds enough.
std::int64_t Channel::pull(float* out, std::int64_t frames) {
    std::int64_t got = 0;
    if (decodeOnly) {
        got = pullSource(out, frames);
    } else if (!waiting_) {
        got = cache_.read(out, readPos_, frames);
        readPos_ += got;
    }
    decodeFrame_ += got;
    return got;
}

std::int64_t Channel::readAhead(std::int64_t maxFrames) {
    return cache_.fill(readFn_, seekFn_, maxFrames);
}

// --- engine side -----------------------------------------------------------------------------

// Waits for room in a queue the consumer empties every cycle; only a consumer that has stopped
// for good leaves it full.
bool Channel::postWaiting(const ChannelCommand& command) {
    for (int tries = 0; !commands_.push(command); ++tries) {
        if (tries >= 5000) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

bool Channel::seek(std::int64_t frame) {
    frame = std::clamp<std::int64_t>(frame, 0, lengthFrames);
    const std::uint32_t generation = generation_.fetch_add(1, std::memory_order_acq_rel) + 1;
    seekTarget_.store(frame, std::memory_order_relaxed);
    ChannelCommand command;
    command.kind = ChannelCommand::Kind::Seek;
    command.frame = frame;
    command.generation = generation;
    return postWaiting(command);
}

bool Channel::setLoop(std::optional<LoopFrames> loop) {
    ChannelCommand command;
    command.kind = ChannelCommand::Kind::Loop;
    command.loop = loop;
    return postWaiting(command);
}

// --- consumer --------------------------------------------------------------------------------

void Channel::applyCommands() {
    ChannelCommand command;
    while (commands_.pop(command)) {
        switch (command.kind) {
        case ChannelCommand::Kind::Seek:
            seekNow(command.frame, command.generation);
            break;
        case ChannelCommand::Kind::Loop:
            loopNow(command.loop);
            break;
        case ChannelCommand::Kind::Chain:
            chain_.adopt(command.lineup);
            break;
        case ChannelCommand::Kind::Parameters:
            command.effect->setParameters(command.params);
            break;
        }
    }
}

// Whether the cache holds what the next block needs. After a request for a new window it
// waits for the reader's answer; a reader that fell behind counts a dry block.
bool Channel::cacheReady() {
    if (decodeOnly) return true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (waiting_ && !cache_.answered()) return false;
        const std::int64_t available = cache_.claim(readPos_);
        if (available < 0) {
            cache_.request(readPos_); // the window moved away (a seek answered elsewhere)
            waiting_ = true;
        } else {
            const std::int64_t sourceEnd = cache_.sourceEnd();
            if (available >= kReadyFrames ||
                (sourceEnd != ReadAheadCache::kNone && readPos_ + available >= sourceEnd)) {
                waiting_ = false;
                return true;
            }
        }
        if (!readsInline) break;
        readAheadNow();
    }
    if (!waiting_) dry_.fetch_add(1, std::memory_order_relaxed);
    return false;
}

void Channel::readAheadNow() {
    OffRealtime reader;
    std::lock_guard lock(readMutex);
    cache_.fill(readFn_, seekFn_, kReadyFrames * 4);
    waiting_ = !cache_.answered();
}

bool Channel::produce(double deviceRate, int leadBlocks) {
    while (!sourceEnded_ && !ring_.full() && ring_.size() < leadBlocks) {
        if (!cacheReady()) return true;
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
        block.generation = madeGeneration_;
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
            if (waiting_) {
                // The loop begin is not in the cache (a loop longer than it): silence until
                // the reader has it, as after a seek.
                std::fill(block.samples + done * channels, block.samples + kBlockFrames * channels,
                          0.0f);
                return kBlockFrames;
            }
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

// The converter starts its history before the frame, so that the first frames after a seek or
// a loop's seam are filtered as they would be in the middle of the track. A frame outside the
// cache is asked of the reader; until it answers the consumer makes nothing.
bool Channel::seekSource(std::int64_t frame) {
    const std::int64_t history =
        decodeOnly ? 0 : std::min<std::int64_t>(frame, converter_.historyFrames());
    const std::int64_t start = frame - history;
    if (decodeOnly) {
        if (!source_->seek(start)) return false;
    } else {
        readPos_ = start;
        waiting_ = false;
        if (cache_.claim(start) < 0) {
            cache_.request(start);
            waiting_ = true;
            if (readsInline) readAheadNow();
        }
    }
    decodeFrame_ = start;
    converter_.reset(static_cast<int>(history));
    return true;
}

void Channel::seekNow(std::int64_t frame, std::uint32_t generation) {
    frame = std::clamp<std::int64_t>(frame, 0, lengthFrames);
    madeGeneration_ = generation;
    while (ring_.front())
        popBlock(); // what was made before the seek is not heard
    if (!seekSource(frame)) {
        sourceEnded_ = true; // a decoder that cannot go there has nothing more to give
        return;
    }
    cursor_ = static_cast<double>(frame);
    sourceEnded_ = false;
    chain_.reset();
    seam_.clear();
    rateFollowed_ = false;
}

// A loop that fits the cache with room to read ahead keeps its frames there, so its seam never
// waits for the file. Audio made past a new end without wrapping is made again from what is
// heard, so this pass wraps too.
void Channel::loopNow(std::optional<LoopFrames> loop) {
    loop_ = loop;
    const bool fits = loop && !decodeOnly &&
                      loop->end - loop->begin + 2 * kReadyFrames <= cache_.capacity() / 2;
    cache_.protect(fits ? std::max<std::int64_t>(
                              0, loop->begin - converter_.historyFrames() - 1)
                        : ReadAheadCache::kNone);
    if (!loop || cursor_ < double(loop->end)) return;
    const std::int64_t heard = heardFrame();
    if (heard < loop->end) seekNow(heard, madeGeneration_);
}

std::int64_t Channel::decode(float* out, std::int64_t frames) {
    applyCommands();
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

void Channel::mixInto(float* out, int frames, double deviceRate) {
    int done = 0;
    while (done < frames) {
        Block* block = ring_.front();
        if (!block) {
            // Made when it is heard, so that a control reaches the next block.
            produce(deviceRate, 1);
            block = ring_.front();
        }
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
            const std::uint32_t generation = block->generation;
            popBlock();
            if (last) {
                storeHeard(double(lengthFrames), generation);
                endedGeneration_.store(generation, std::memory_order_release);
                sounding = false;
                return;
            }
        }
    }
}

} // namespace corvala::audio
