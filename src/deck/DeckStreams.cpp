/*
 * Keeps a deck's engine handles in step: the main channel, its monitor twin, the reversed pair and
 * the decode-only probe, each 0 when absent. Calls aimed at the main channel (seek, attribute,
 * loop) are repeated on the monitor handle only while the shared monitoring flag reads true.
 * Positions pass between the deck's time and the channel's own seconds through timeline_, so the
 * timeline must be set before seek or setLoop convert a stretched file. replaceChannel saves the
 * old handles, opens and positions the new ones, and frees the old ones last.
 */
#include "deck/DeckStreams.h"

#include "audio/AudioEngine.h"

#include <filesystem>

namespace corvala::deck {

namespace {
// Returns the first nonzero handle from three tries: a float-sample stream, the same stream
// without float samples, then a tracker module. It returns 0 when all three fail. The module try
// uses kModuleFlags alone, so the mono and extra flags never reach a module.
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
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    // An empty path is refused before the filesystem is asked.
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

void DeckStreams::setTimeline(const Timeline& timeline) {
    timeline_ = timeline;
    applyReverseFrequency();
}

double DeckStreams::heardSeconds() const {
    if (!channel_) return 0;
    // Example: with timeline {10, 2, 1} and the channel 3 s in, this gives 10 + 3 × 2 = 16 s of
    // the deck's time.
    return timeline_.deckSeconds(engine_.bytesToSeconds(channel_, engine_.position(channel_)));
}

void DeckStreams::seek(double deckSeconds) {
    const double seconds = timeline_.channelSeconds(deckSeconds);
    // Both handles get the same channel seconds, and each converts them to bytes itself. For
    // example, 16 s on {10, 2, 1} becomes (16 − 10) / 2 = 3 s.
    if (channel_) engine_.setPosition(channel_, engine_.secondsToBytes(channel_, seconds));
    if (monitor_ && monitoring_)
        engine_.setPosition(monitor_, engine_.secondsToBytes(monitor_, seconds));
}

void DeckStreams::setAttribute(audio::Attribute attribute, float value) {
    engine_.setAttribute(channel_, attribute, value);
    if (monitoring_ && monitor_) engine_.setAttribute(monitor_, attribute, value);
}

void DeckStreams::setLoop(std::optional<LoopSeconds> loop) {
    // Stored even when no handle takes it, so openMonitorTwin can give a later twin the same loop.
    loop_ = loop;
    loopOne(channel_, loop);
    // With monitoring off the monitor gets no loop, which clears any loop it had.
    loopOne(monitor_, monitoring_ ? loop : std::nullopt);
}

void DeckStreams::loopOne(audio::Handle handle, std::optional<LoopSeconds> loop) {
    if (!handle) return;
    std::optional<audio::LoopRegion> region;
    // Both ends go through the channel timeline: a loop of 12–14 s on {10, 2, 1} becomes 1–2 s of
    // the channel, then bytes.
    if (loop)
        region = audio::LoopRegion{
            engine_.secondsToBytes(handle, timeline_.channelSeconds(loop->beginSec)),
            engine_.secondsToBytes(handle, timeline_.channelSeconds(loop->endSec))};
    // A region the engine refuses must not leave an older one looping.
    if (!engine_.setLoop(handle, region)) engine_.setLoop(handle, std::nullopt);
}

bool DeckStreams::loopWrapped() {
    const std::uint64_t wraps = engine_.loopWraps(channel_);
    // A change of channel since the last call never counts as a wrap; that call only records the
    // new channel's count. Example: same channel, last seen 3, now 4 gives true.
    const bool wrapped = channel_ == wrapsOf_ && wraps != wrapsSeen_;
    wrapsOf_ = channel_;
    wrapsSeen_ = wraps;
    return wrapped;
}

void DeckStreams::setVolume(float volume) {
    if (reverse_) engine_.setAttribute(reverse_, audio::Attribute::Volume, volume);
    engine_.setAttribute(channel_, audio::Attribute::Volume, volume);
}

void DeckStreams::setReverseFrequency(float hz) {
    reverseHz_ = hz;
    applyReverseFrequency();
}

void DeckStreams::applyReverseFrequency() {
    const double faster = timeline_.sourcePerChannel();
    for (const audio::Handle handle : {reverse_, reverseMonitor_}) {
        if (!handle) continue;
        // 0 is the copy's own rate; kept as 0 where the channel plays the source file itself.
        float hz = reverseHz_;
        // Example: sourcePerChannel 1.25 with hz 0 and a copy whose own rate is 44100 gives 55125.
        // With hz 48000 it gives 60000.
        if (faster != 1) {
            const auto own = engine_.channelInfo(handle);
            hz = static_cast<float>((hz > 0 ? hz : (own ? own->frequency : 0)) * faster);
        }
        engine_.setAttribute(handle, audio::Attribute::Frequency, hz);
    }
}

void DeckStreams::openChannel(const std::string& path, bool mono, std::uint32_t extraFlags) {
    channel_ = openPlayable(engine_, path, audio::kStreamAutoFree | monoFlag(mono) | extraFlags);
    timeline_ = {};
    channelPath_ = path;
    channelMono_ = mono;
}

bool DeckStreams::replaceChannel(const std::string& path, const Timeline& timeline, bool mono,
                                 std::uint32_t extraFlags, double seconds, bool play,
                                 int monitorDevice, int outputDevice) {
    const audio::Handle oldChannel = channel_, oldMonitor = monitor_;
    const Timeline oldTimeline = timeline_;
    const std::string oldPath = channelPath_;
    const bool oldMono = channelMono_;
    engine_.setDevice(outputDevice);
    openChannel(path, mono, extraFlags);
    if (!channel_) {
        channel_ = oldChannel;
        timeline_ = oldTimeline;
        channelPath_ = oldPath;
        channelMono_ = oldMono;
        return false;
    }
    setTimeline(timeline);
    // The old monitor lives on in oldMonitor and is freed below. With monitoring off no twin is
    // reopened and monitor_ stays 0.
    monitor_ = 0;
    if (monitoring_) openMonitor(path, mono, monitorDevice, outputDevice);
    takeOver(oldChannel, channel_, seconds);
    takeOver(oldMonitor, monitor_, seconds);
    if (play) {
        // Linked before play so the twin starts together with the main channel.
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
    // The seconds are converted by the new handle. Volume and frequency are copied only when the
    // old handle exists and the engine reports a value.
    engine_.setPosition(to, engine_.secondsToBytes(to, seconds));
    for (const auto attribute : {audio::Attribute::Volume, audio::Attribute::Frequency})
        if (const auto value = from ? engine_.attribute(from, attribute) : std::nullopt)
            engine_.setAttribute(to, attribute, *value);
}

void DeckStreams::openMonitor(const std::string& path, bool mono, int monitorDevice,
                              int outputDevice) {
    // The engine creates streams on its current device. It is switched for the twin and set back
    // to outputDevice so later opens land there.
    engine_.setDevice(monitorDevice);
    monitor_ = openPlayable(engine_, path, audio::kStreamAutoFree | monoFlag(mono));
    if (monitor_) engine_.setChannelDevice(monitor_, monitorDevice);
    engine_.setDevice(outputDevice);
}

bool DeckStreams::openMonitorTwin(int monitorDevice, int outputDevice) {
    if (!channel_ || monitor_) return monitor_ != 0;
    openMonitor(channelPath_, channelMono_, monitorDevice, outputDevice);
    if (!monitor_) return false;
    if (const auto hz = engine_.attribute(channel_, audio::Attribute::Frequency))
        engine_.setAttribute(monitor_, audio::Attribute::Frequency, *hz);
    engine_.setPosition(monitor_, engine_.position(channel_));
    loopOne(monitor_, monitoring_ ? loop_ : std::nullopt);
    if (engine_.isActive(channel_) == audio::Activity::Playing) engine_.play(monitor_);
    return true;
}

void DeckStreams::openReverse(const std::string& copyPath, bool mono, int monitorDevice,
                              int outputDevice) {
    const std::uint32_t flags = audio::kSampleFloat | monoFlag(mono);
    // Float stream only: there is no auto-free flag and no module fallback, unlike the main
    // channel.
    reverse_ = engine_.streamCreateFile(copyPath, flags);
    if (reverse_ && monitoring_) {
        engine_.setDevice(monitorDevice);
        reverseMonitor_ = engine_.streamCreateFile(copyPath, flags);
        if (reverseMonitor_) engine_.setChannelDevice(reverseMonitor_, monitorDevice);
        engine_.setDevice(outputDevice);
    }
    const auto mainHz = channel_ ? engine_.attribute(channel_, audio::Attribute::Frequency)
                                 : std::nullopt;
    const auto mainInfo = channel_ ? engine_.channelInfo(channel_) : std::nullopt;
    // A main channel at its own rate keeps the copy at its own, whatever that rate is.
    const bool ownRate = !mainHz || (mainInfo && *mainHz == float(mainInfo->frequency));
    setReverseFrequency(ownRate ? 0 : *mainHz);
}

void DeckStreams::openProbe(const std::string& path, bool mono) {
    probe_ = engine_.streamCreateFile(path, audio::kStreamDecode | monoFlag(mono));
    // The stream's error is read before the module try can change the engine's last error. A
    // module that opens resets it to Ok.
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
    // A handle the stream free does not take is released as a module, since openPlayable and
    // openProbe can return either kind.
    if (!engine_.streamFree(handle)) engine_.musicFree(handle);
    handle = 0;
}

} // namespace corvala::deck
