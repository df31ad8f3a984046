// AudioEngine: streams, modules and channel control.
#include "audio/Engine.h"

#include <algorithm>

namespace corvala::audio {

namespace {
// Flag bits outside this mask are dropped before a channel is created.
constexpr std::uint32_t kStreamFlags =
    kSample8Bits | kSampleMono | kSampleSoftware | kSampleFloat | kStreamAutoFree | kStreamDecode;

// Takes a channel off the device it is moving from. The old device keeps a share of it until its
// passes are over, so a free soon after the move cannot pull it from under them. Two devices'
// callbacks must never consume one channel at once, so the move goes on only when no render of
// the old device can still hold it; if one has stalled, the channel stays where it was.
bool leaveDevice(Device& from, const std::shared_ptr<Channel>& channel, bool wasRunning) {
    Channel* one[] = {channel.get()};
    // Taken out of the old device's running set before it is retired. The device keeps its share
    // until its render passes are over.
    from.setRunning(one, false);
    from.retire(channel);
    // If the old device's render stalls past the limit, the channel is re-attached there, its
    // running state is restored and the move is reported as failed.
    if (from.awaitRender(Device::kRenderWaitLimit)) return true;
    from.attach(channel.get());
    if (wasRunning) from.setRunning(one, true);
    return false;
}
} // namespace

Handle AudioEngine::streamCreateFile(const std::string& path, std::uint32_t flags) try {
    // Decoding happens before taking the lock: opening a file must not hold up other calls.
    EngineError error = EngineError::Ok;
    // Opening happens outside the engine mutex, so a slow file does not block other calls.
    auto source = openFileSource(path, error);
    std::lock_guard lock(engine_->mutex);
    // Ended auto-free channels are reclaimed before a new one is added, whether or not the open
    // succeeded.
    engine_->freeEndedAutoFree();
    if (!source) {
        engine_->error = error;
        return 0;
    }
    Handle handle = engine_->addChannel(std::move(source), flags & kStreamFlags, false);
    // The tag is read only for a channel that was actually created, and is looked up again by
    // path.
    if (handle) engine_->channels[handle]->id3 = readId3v1Block(path);
    return handle;
} catch (...) {
    return engine_->caught(0);
}

Handle AudioEngine::musicLoad(const std::string& path, std::uint32_t flags, int frequency) try {
    EngineError error = EngineError::Ok;
    // A frequency of zero or less falls back to the fixed 44100 Hz.
    auto source = openModuleSource(path, frequency > 0 ? frequency : kSampleRate, error);
    std::lock_guard lock(engine_->mutex);
    engine_->freeEndedAutoFree();
    if (!source) {
        engine_->error = error;
        return 0;
    }
    return engine_->addChannel(std::move(source), flags & kStreamFlags, true);
} catch (...) {
    return engine_->caught(0);
}

bool AudioEngine::streamFree(Handle channel) try {
    std::lock_guard lock(engine_->mutex);
    auto found = engine_->channel(channel);
    // Module handles must be freed with musicFree, and musicFree refuses plain streams.
    if (!found || found->isModule) return engine_->fail(EngineError::Handle);
    engine_->freeChannel(channel);
    return engine_->ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::musicFree(Handle channel) try {
    std::lock_guard lock(engine_->mutex);
    auto found = engine_->channel(channel);
    if (!found || !found->isModule) return engine_->fail(EngineError::Handle);
    engine_->freeChannel(channel);
    return engine_->ok();
} catch (...) {
    return engine_->caught(false);
}

std::optional<ChannelInfo> AudioEngine::channelInfo(Handle channel) const {
    std::lock_guard lock(engine_->mutex);
    auto found = engine_->channel(channel);
    if (!found) return std::nullopt;
    engine_->ok();
    return ChannelInfo{found->sourceRate, found->channels, found->flags, found->isModule,
                       found->cutShort};
}

std::optional<Id3v1Block> AudioEngine::id3v1Tag(Handle channel) const {
    std::lock_guard lock(engine_->mutex);
    auto found = engine_->channel(channel);
    if (!found) return std::nullopt;
    if (!found->id3) engine_->error = EngineError::NotAvailable;
    return found->id3;
}

bool AudioEngine::play(Handle channel, bool restart) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    // The nonzero check keeps handle 0 from matching an idle recorder.
    if (e.recorder.handle() == channel && channel)
        return e.recorder.play() ? e.ok() : e.fail(EngineError::Handle);
    auto found = e.channel(channel);
    if (!found) return false;
    if (found->decodeOnly) return e.fail(EngineError::NotAvailable);
    Device* device = e.device(found->device);
    if (!device) return e.fail(EngineError::Init);
    auto group = e.linkGroup(*found);
    for (Channel* member : group) {
        // Restart applies to every linked member. A member that has ended restarts from 0 even
        // without it.
        if (restart || member->ended()) {
            member->seek(0);
            e.deliver(*member);
        }
        member->active.store(true);
        // Every member is marked active and prepared on its own device before any of them is set
        // running.
        if (Device* own = e.device(member->device)) own->prepare(*member);
        member->requested = Activity::Playing;
    }
    // Linked channels on the same device start on the same sample.
    for (auto& [number, each] : e.devices) {
        std::vector<Channel*> here;
        for (Channel* member : group)
            if (member->device == number) here.push_back(member);
        // One setRunning call per device starts that device's members together.
        if (!here.empty()) each->setRunning(here, true);
    }
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::stopChannel(Handle channel) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    if (e.recorder.handle() == channel && channel) {
        e.recorder.stop();
        const EngineError failure = e.recorder.failure();
        return failure == EngineError::Ok ? e.ok() : e.fail(failure);
    }
    auto found = e.channel(channel);
    if (!found) return false;
    if (found->decodeOnly) {
        // Seeking to the end makes the next getData report Ended.
        found->seek(found->lengthFrames); // a stopped decode stream has nothing more to give
        e.deliver(*found);
        return e.ok();
    }
    if (Device* device = e.device(found->device)) {
        Channel* one[] = {found.get()};
        device->setRunning(one, false);
    }
    found->active.store(false);
    found->requested = Activity::Stopped;
    // An auto-free channel is freed outright instead of being rewound.
    if (found->flags & kStreamAutoFree) {
        e.freeChannel(channel);
        return e.ok();
    }
    // Playing on resumes from here, with fresh buffers.
    found->seek(found->ended() ? found->lengthFrames : found->heardFrame());
    e.deliver(*found);
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::pauseChannel(Handle channel) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    if (e.recorder.handle() == channel && channel)
        return e.recorder.pause() ? e.ok() : e.fail(EngineError::Handle);
    auto found = e.channel(channel);
    if (!found) return false;
    // Pausing needs a channel that is playing and not finished. Within its group, only members
    // still playing are changed.
    if (found->requested != Activity::Playing || found->ended())
        return e.fail(EngineError::NotAvailable);
    auto group = e.linkGroup(*found);
    for (auto& [number, each] : e.devices) {
        std::vector<Channel*> here;
        for (Channel* member : group)
            if (member->device == number && member->requested == Activity::Playing) {
                here.push_back(member);
                member->requested = Activity::Paused;
            }
        if (!here.empty()) each->setRunning(here, false);
    }
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

Activity AudioEngine::isActive(Handle channel) const try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    if (e.recorder.handle() == channel && channel) return e.recorder.activity();
    // Reclaim runs before the lookup.
    e.reclaim();
    auto found = e.channel(channel);
    if (!found) return Activity::Stopped;
    e.ok();
    if (found->decodeOnly) {
        // Read under readMutex because decodeFloats decodes under that same mutex.
        std::lock_guard channelLock(found->readMutex);
        return found->sourceEnded() ? Activity::Stopped : Activity::Playing;
    }
    if (found->requested == Activity::Playing) {
        // A playing channel that has reached its end reports Stopped. One whose render has stalled
        // reports Stalled.
        if (found->ended()) return Activity::Stopped;
        return found->stalled() ? Activity::Stalled : Activity::Playing;
    }
    return found->requested;
} catch (...) {
    return engine_->caught(Activity::Stopped);
}

namespace {
// Takes a channel off its device and starts it on `target` where it was heard, so a playing
// channel goes on from the same frame after a gap of a device buffer or so.
bool moveChannel(Engine& e, const std::shared_ptr<Channel>& found, Device* target) {
    Device* from = e.device(found->device);
    if (from == target) return e.ok();
    // Captured before leaving the old device, because leaveDevice takes the channel out of the
    // running set.
    const bool wasRunning = found->running.load();
    if (from && !leaveDevice(*from, found, wasRunning)) return e.fail(EngineError::Busy);
    found->sounding = false;
    // Rewinds to the heard frame, so audio decoded ahead for the old device is not lost.
    found->seek(found->heardFrame());
    if (!target->attach(found.get())) return e.fail(EngineError::Memory);
    e.deliver(*found);
    // The device number changes only after attach succeeds.
    found->device = target->config().number;
    if (wasRunning) {
        target->prepare(*found);
        Channel* one[] = {found.get()};
        target->setRunning(one, true);
    }
    return e.ok();
}
} // namespace

bool AudioEngine::setChannelDevice(Handle channel, int device) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto found = e.channel(channel);
    if (!found) return false;
    if (found->decodeOnly) return e.fail(EngineError::NotAvailable);
    Device* target = e.device(device);
    if (!target) return e.fail(EngineError::Init);
    return moveChannel(e, found, target);
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::moveChannels(int from, int to) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    Device* source = e.device(from);
    Device* target = e.device(to);
    if (!source || !target) return e.fail(EngineError::Init);
    // The recorder's tap follows the move first.
    e.recorder.moveOutput(source, target);
    bool moved = true;
    for (auto& [handle, channel] : e.channels)
        if (!channel->decodeOnly && channel->device == source->config().number)
            moved = moveChannel(e, channel, target) && moved;
    return moved ? e.ok() : e.fail(EngineError::Busy);
} catch (...) {
    return engine_->caught(false);
}

int AudioEngine::channelDevice(Handle channel) const {
    std::lock_guard lock(engine_->mutex);
    auto found = engine_->channel(channel);
    // An unknown channel gives -1 without setting the error.
    return found ? found->device : -1;
}

bool AudioEngine::setLink(Handle channel, Handle other) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto first = e.channel(channel);
    auto second = e.channel(other);
    if (!first || !second) return false;
    if (channel == other || first->decodeOnly || second->decodeOnly)
        return e.fail(EngineError::NotAvailable);
    // The duplicate check looks only at the first channel's list. A successful link is recorded on
    // both sides.
    if (std::find(first->links.begin(), first->links.end(), other) != first->links.end())
        return e.fail(EngineError::Already);
    first->links.push_back(other);
    second->links.push_back(channel);
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::removeLink(Handle channel, Handle other) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto first = e.channel(channel);
    auto second = e.channel(other);
    if (!first || !second) return false;
    // std::erase returns the number removed, so zero means the two channels were not linked.
    if (!std::erase(first->links, other)) return e.fail(EngineError::NotAvailable);
    std::erase(second->links, channel);
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

} // namespace corvala::audio
