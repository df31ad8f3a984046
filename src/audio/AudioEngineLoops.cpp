// AudioEngine: loops.
#include "audio/Engine.h"

namespace corvala::audio {

namespace {
std::optional<LoopFrames> framesOf(const Channel& channel, const LoopRegion& region) {
    // Byte offsets are turned into frames, rounding down. With 4 bytes per frame, bytes 4000..8000
    // become frames 1000..2000.
    const LoopFrames loop{region.beginBytes / channel.bytesPerFrame(),
                          region.endBytes / channel.bytesPerFrame()};
    // The shortest allowed loop in frames, taken at the source rate.
    const std::int64_t shortest = std::int64_t{channel.sourceRate} * AudioEngine::kMinLoopMs / 1000;
    if (loop.begin < 0 || loop.end > channel.lengthFrames || loop.end - loop.begin < shortest)
        return std::nullopt;
    return loop;
}
} // namespace

bool AudioEngine::setLoop(Handle channel, std::optional<LoopRegion> region) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto found = e.channel(channel);
    if (!found) return false;
    if (found->decodeOnly) return e.fail(EngineError::NotAvailable);
    std::optional<LoopFrames> loop;
    // A null region clears the loop. An invalid region fails without touching the current loop.
    if (region && !(loop = framesOf(*found, *region))) return e.fail(EngineError::Parameter);
    if (loop == found->loop) return e.ok();
    // The cached loop is updated only after the channel accepts the change.
    if (!found->setLoop(loop)) return e.fail(EngineError::Busy);
    found->loop = loop;
    e.deliver(*found);
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

std::uint64_t AudioEngine::loopWraps(Handle channel) const {
    std::lock_guard lock(engine_->mutex);
    auto found = engine_->channel(channel);
    if (!found) return 0;
    engine_->ok();
    return found->loopWraps();
}

} // namespace corvala::audio
