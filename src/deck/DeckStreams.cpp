#include "deck/DeckStreams.h"

#include "audio/AudioEngine.h"

#include <filesystem>

namespace corvala::deck {

namespace {
audio::Handle openPlayable(audio::AudioEngine& engine, const std::string& path,
                           std::uint32_t flags) {
    audio::Handle handle = engine.streamCreateFile(path, flags | audio::kSampleFloat);
    if (!handle) handle = engine.streamCreateFile(path, flags);
    if (!handle) handle = engine.musicLoad(path, kModuleFlags);
    return handle;
}

std::uint32_t monoFlag(bool mono) {
    return mono ? audio::kSampleMono : 0;
}
} // namespace

bool fileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

audio::Activity DeckStreams::activity() const {
    return engine_.isActive(channel_);
}

bool DeckStreams::sounding() const {
    auto playing = [&](audio::Handle handle) {
        return handle && engine_.isActive(handle) == audio::Activity::Playing;
    };
    return playing(channel_) || playing(reverse_);
}

void DeckStreams::seek(double seconds) {
    if (channel_) engine_.setPosition(channel_, engine_.secondsToBytes(channel_, seconds));
    if (monitor_ && monitoring_)
        engine_.setPosition(monitor_, engine_.secondsToBytes(monitor_, seconds));
}

void DeckStreams::setAttribute(audio::Attribute attribute, float value) {
    engine_.setAttribute(channel_, attribute, value);
    if (monitoring_ && monitor_) engine_.setAttribute(monitor_, attribute, value);
}

void DeckStreams::setLoop(std::optional<LoopSeconds> loop) {
    loopOne(channel_, loop);
    loopOne(monitor_, monitoring_ ? loop : std::nullopt);
}

void DeckStreams::loopOne(audio::Handle handle, std::optional<LoopSeconds> loop) {
    if (!handle) return;
    std::optional<audio::LoopRegion> region;
    if (loop)
        region = audio::LoopRegion{engine_.secondsToBytes(handle, loop->beginSec),
                                   engine_.secondsToBytes(handle, loop->endSec)};
    // A region the engine refuses must not leave an older one looping.
    if (!engine_.setLoop(handle, region)) engine_.setLoop(handle, std::nullopt);
}

bool DeckStreams::loopWrapped() {
    const std::uint64_t wraps = engine_.loopWraps(channel_);
    const bool wrapped = channel_ == wrapsOf_ && wraps != wrapsSeen_;
    wrapsOf_ = channel_;
    wrapsSeen_ = wraps;
    return wrapped;
}

void DeckStreams::setVolume(float volume) {
    if (reverse_) engine_.setAttribute(reverse_, audio::Attribute::Volume, volume);
    engine_.setAttribute(channel_, audio::Attribute::Volume, volume);
}

void DeckStreams::openChannel(const std::string& path, bool mono, std::uint32_t extraFlags) {
    channel_ = openPlayable(engine_, path, audio::kStreamAutoFree | monoFlag(mono) | extraFlags);
}

bool DeckStreams::replaceChannel(const std::string& path, bool mono, std::uint32_t extraFlags,
                                 double seconds, bool play, int monitorDevice, int outputDevice) {
    const audio::Handle oldChannel = channel_, oldMonitor = monitor_;
    engine_.setDevice(outputDevice);
    openChannel(path, mono, extraFlags);
    if (!channel_) {
        channel_ = oldChannel;
        return false;
    }
    monitor_ = 0;
    if (monitoring_) openMonitor(path, mono, monitorDevice, outputDevice);
    takeOver(oldChannel, channel_, seconds);
    takeOver(oldMonitor, monitor_, seconds);
    if (play) {
        if (monitor_) engine_.setLink(channel_, monitor_);
        engine_.play(channel_);
    }
    // Freed only once the new ones sound: no block of the mix falls between them.
    for (audio::Handle handle : {oldChannel, oldMonitor}) {
        audio::Handle doomed = handle;
        free(doomed);
    }
    return true;
}

void DeckStreams::takeOver(audio::Handle from, audio::Handle to, double seconds) {
    if (!to) return;
    engine_.setPosition(to, engine_.secondsToBytes(to, seconds));
    for (const auto attribute : {audio::Attribute::Volume, audio::Attribute::Frequency})
        if (const auto value = from ? engine_.attribute(from, attribute) : std::nullopt)
            engine_.setAttribute(to, attribute, *value);
}

void DeckStreams::openMonitor(const std::string& path, bool mono, int monitorDevice,
                              int outputDevice) {
    engine_.setDevice(monitorDevice);
    monitor_ = openPlayable(engine_, path, audio::kStreamAutoFree | monoFlag(mono));
    if (monitor_) engine_.setChannelDevice(monitor_, monitorDevice);
    engine_.setDevice(outputDevice);
}

void DeckStreams::openReverse(const std::string& copyPath, bool mono, int monitorDevice,
                              int outputDevice) {
    const std::uint32_t flags = audio::kSampleFloat | monoFlag(mono);
    reverse_ = engine_.streamCreateFile(copyPath, flags);
    if (!reverse_ || !monitoring_) return;
    engine_.setDevice(monitorDevice);
    reverseMonitor_ = engine_.streamCreateFile(copyPath, flags);
    if (reverseMonitor_) engine_.setChannelDevice(reverseMonitor_, monitorDevice);
    engine_.setDevice(outputDevice);
}

void DeckStreams::openProbe(const std::string& path, bool mono) {
    probe_ = engine_.streamCreateFile(path, audio::kStreamDecode | monoFlag(mono));
    probeError_ = probe_ ? audio::EngineError::Ok : engine_.lastError();
    if (!probe_) probe_ = engine_.musicLoad(path, kModuleFlags);
    if (probe_) probeError_ = audio::EngineError::Ok;
}

void DeckStreams::freePlaying() {
    for (audio::Handle* handle : {&channel_, &monitor_, &reverse_, &reverseMonitor_})
        free(*handle);
}

void DeckStreams::stopAll() {
    for (audio::Handle handle : {probe_, reverse_, channel_, monitor_, reverseMonitor_})
        if (handle) engine_.stopChannel(handle);
}

void DeckStreams::free(audio::Handle& handle) {
    if (!handle) return;
    engine_.stopChannel(handle);
    if (!engine_.streamFree(handle)) engine_.musicFree(handle);
    handle = 0;
}

} // namespace corvala::deck
