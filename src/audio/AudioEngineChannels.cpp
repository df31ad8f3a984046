// AudioEngine: attributes and positions.
#include "audio/Engine.h"

#include <algorithm>
#include <cmath>

namespace corvala::audio {

namespace {
// A frequency of 0 stands for the stream's own rate, so it is accepted besides 100 to 100000 Hz.
bool valid(Attribute attribute, float value) {
    switch (attribute) {
    case Attribute::Frequency:
        return value == 0 || (value >= 100 && value <= 100000);
    case Attribute::Volume:
        return value >= 0 && value <= 1;
    case Attribute::Pan:
        return value >= -1 && value <= 1;
    }
    // A value outside the enum is rejected as invalid.
    return false;
}

// `frames` before `frame`: inside a loop that is back across its seam, before the loop end.
std::int64_t behindBy(std::int64_t frame, std::int64_t frames,
                      const std::optional<LoopFrames>& loop) {
    // With a loop from 1000 to 2000, a frame of 1100 and 300 frames back, back is 800, which lies
    // before the begin, so the result wraps to 2000 - 200 = 1800.
    const std::int64_t back = frame - frames;
    if (loop && frame >= loop->begin && frame < loop->end && back < loop->begin)
        return std::max(loop->begin, loop->end - (loop->begin - back));
    return std::max<std::int64_t>(0, back);
}

int framesOf(int timeMs) {
    // The length is counted at 44.1 frames per millisecond whatever the channel's own rate, so 250
    // ms is 11025 frames.
    return static_cast<int>(std::lround(timeMs * 44.1));
}

// 0 is the stream's own rate: a slide to or from it glides to or from that rate.
void setFrequency(Channel& channel, float value, int slideFrames) {
    channel.frequency.store(value);
    // The requested value is kept as given (0 included), while the glide aims at the real rate.
    // rateSliding marks whether the rate is gliding, so a plain set never reports a slide.
    channel.rateHz.set(value > 0 ? value : static_cast<float>(channel.sourceRate), slideFrames);
    channel.rateSliding = slideFrames > 0;
}
} // namespace

bool AudioEngine::setAttribute(Handle channel, Attribute attribute, float value) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto found = e.channel(channel);
    if (!found) return false;
    // The handle is checked before the value, so a bad handle returns false without a Parameter
    // failure being recorded here.
    if (!valid(attribute, value)) return e.fail(EngineError::Parameter);
    switch (attribute) {
    case Attribute::Frequency:
        // A slide length of 0 frames makes the change take effect at once; slideAttribute with
        // timeMs 0 comes to the same thing.
        setFrequency(*found, value, 0);
        break;
    case Attribute::Volume:
        found->volume.set(value, 0);
        break;
    case Attribute::Pan:
        found->pan.set(value, 0);
        break;
    }
    return e.ok();
} catch (...) {
    // Any exception thrown inside the engine becomes a false return, and caught records why it
    // failed.
    return engine_->caught(false);
}

std::optional<float> AudioEngine::attribute(Handle channel, Attribute attribute) const {
    std::lock_guard lock(engine_->mutex);
    auto found = engine_->channel(channel);
    if (!found) return std::nullopt;
    engine_->ok();
    switch (attribute) {
    case Attribute::Frequency: {
        // During a frequency glide the rate being heard right now is reported. Otherwise it is the
        // stored value, with 0 replaced by the stream's own rate.
        if (found->rateSliding && found->rateHz.sliding()) return found->rateHz.heard();
        const float hz = found->frequency.load();
        return hz > 0 ? hz : static_cast<float>(found->sourceRate);
    }
    case Attribute::Volume:
        return found->volume.heard();
    case Attribute::Pan:
        return found->pan.heard();
    }
    return std::nullopt;
}

bool AudioEngine::slideAttribute(Handle channel, Attribute attribute, float value, int timeMs) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto found = e.channel(channel);
    if (!found) return false;
    // A negative time is refused, while 0 is accepted and applies the value at once.
    if (!valid(attribute, value) || timeMs < 0) return e.fail(EngineError::Parameter);
    switch (attribute) {
    case Attribute::Frequency:
        setFrequency(*found, value, framesOf(timeMs));
        break;
    case Attribute::Volume:
        found->volume.set(value, framesOf(timeMs));
        break;
    case Attribute::Pan:
        found->pan.set(value, framesOf(timeMs));
        break;
    }
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::isSliding(Handle channel, Attribute attribute) const {
    std::lock_guard lock(engine_->mutex);
    auto found = engine_->channel(channel);
    if (!found) return false;
    switch (attribute) {
    case Attribute::Frequency:
        // Both conditions are needed: rateHz alone could still report a glide left over from an
        // earlier slide after a plain set.
        return found->rateSliding && found->rateHz.sliding();
    case Attribute::Volume:
        return found->volume.sliding();
    case Attribute::Pan:
        return found->pan.sliding();
    default:
        return false;
    }
}

std::int64_t AudioEngine::length(Handle channel) const {
    std::lock_guard lock(engine_->mutex);
    auto found = engine_->channel(channel);
    if (!found) return -1;
    engine_->ok();
    return found->lengthFrames * found->bytesPerFrame();
}

std::int64_t AudioEngine::position(Handle channel) const {
    std::lock_guard lock(engine_->mutex);
    auto found = engine_->channel(channel);
    if (!found) return -1;
    engine_->ok();
    if (found->decodeOnly) {
        // A decode-only stream is read on the caller's thread, so its count of decoded frames is
        // read under the reader lock.
        std::lock_guard channelLock(found->readMutex);
        return found->decodedFrames() * found->bytesPerFrame();
    }
    std::int64_t frame = found->heardFrame();
    // While it sounds, what the speakers play lags what was mixed by the device's latency.
    const Device* device = engine_->device(found->device);
    // Only a channel that is running and has not ended is moved back by the latency, which is
    // scaled by heardStep. A stopped channel reports its heard frame unchanged.
    if (device && found->running.load() && !found->ended())
        frame = behindBy(frame, std::llround(device->latencyFrames.load() * found->heardStep()),
                         found->loop);
    return frame * found->bytesPerFrame();
}

bool AudioEngine::setPosition(Handle channel, std::int64_t bytes) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto found = e.channel(channel);
    if (!found) return false;
    // Bytes are truncated to whole frames. A frame equal to lengthFrames, the very end, is
    // allowed.
    const std::int64_t frame = bytes / found->bytesPerFrame();
    if (bytes < 0 || frame > found->lengthFrames) return e.fail(EngineError::Position);
    // A playing channel goes on from there at once when its cache holds the frame, else after
    // the reader has read it; this call never waits for the file.
    if (!found->seek(frame)) return e.fail(EngineError::Busy);
    e.deliver(*found);
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

double AudioEngine::bytesToSeconds(Handle channel, std::int64_t bytes) const {
    std::lock_guard lock(engine_->mutex);
    auto found = engine_->channel(channel);
    if (!found) return -1;
    engine_->ok();
    // With 4-byte frames at 44100 Hz, 176400 bytes come to 1 second.
    return double(bytes) / double(found->bytesPerFrame()) / found->sourceRate;
}

std::int64_t AudioEngine::secondsToBytes(Handle channel, double seconds) const {
    std::lock_guard lock(engine_->mutex);
    auto found = engine_->channel(channel);
    if (!found) return -1;
    engine_->ok();
    // Flooring keeps the result on a frame boundary: 1.5 s at 44100 Hz is 66150 frames, or 264600
    // bytes with 4-byte frames.
    const auto frames = static_cast<std::int64_t>(std::floor(seconds * found->sourceRate));
    return frames * found->bytesPerFrame();
}

std::uint64_t AudioEngine::dryBlocks(Handle channel) const {
    std::lock_guard lock(engine_->mutex);
    auto found = engine_->channel(channel);
    if (!found) return 0;
    engine_->ok();
    // The count comes from the channel itself; a bad handle gives 0, as the header says.
    return found->dryBlocks();
}

} // namespace corvala::audio
