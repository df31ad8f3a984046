#include "audio/Engine.h"

#include <portaudio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace corvala::audio {

namespace {
// PortAudio device indexes that can play stereo, in PortAudio's order.
std::vector<int> hardwareOutputs() {
    std::vector<int> outputs;
    for (int i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info && info->maxOutputChannels >= 2) outputs.push_back(i);
    }
    return outputs;
}

// PortAudio's host APIs print their probing (ALSA's unused cards, a JACK server that is not
// running) to stderr; a DJ starting the program from a terminal should not see that noise.
bool initialisePortAudioQuietly() {
    setenv("JACK_NO_START_SERVER", "1", 0);
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    const bool ready = Pa_Initialize() == paNoError;
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null >= 0) close(null);
    return ready;
}
} // namespace

Engine::Engine(EngineOptions options) : options(options) {
    if (!options.manualClock) portAudioReady = initialisePortAudioQuietly();
}

Engine::~Engine() {
    recorder.stop();
    recorder.free();
    for (auto& [number, device] : devices)
        device->close();
    channels.clear();
    devices.clear();
    if (portAudioReady) Pa_Terminate();
}

EngineError Engine::errorOfCurrentException() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return EngineError::Memory;
    } catch (...) {
        return EngineError::Unknown;
    }
}

Handle Engine::newHandle() {
    if (nextHandle == 0) nextHandle = 1;
    return nextHandle++;
}

std::shared_ptr<Channel> Engine::channel(Handle handle) const {
    auto found = channels.find(handle);
    if (found == channels.end()) {
        error = EngineError::Handle;
        return nullptr;
    }
    return found->second;
}

Device* Engine::device(int number) const {
    auto found = devices.find(resolve(number));
    return found == devices.end() ? nullptr : found->second.get();
}

int Engine::resolve(int number) const {
    return number == kDefaultDevice ? 1 : number;
}

int Engine::hardwareCount() const {
    return portAudioReady ? static_cast<int>(hardwareOutputs().size()) : 0;
}

// Device 0 is "No sound", 1 is "Default", 2 and up are the sound card outputs.
std::optional<DeviceInfo> Engine::info(int number) const {
    number = resolve(number);
    DeviceInfo result;
    if (number == 0) {
        result.name = "No sound";
        result.driver = "";
    } else if (number == 1) {
        result.name = "Default";
        result.driver = portAudioReady && Pa_GetDefaultOutputDevice() != paNoDevice
                            ? Pa_GetDeviceInfo(Pa_GetDefaultOutputDevice())->name
                            : "No sound";
        result.isDefault = true;
    } else if (options.manualClock) {
        if (number > 1 + options.manualCards) return std::nullopt;
        result.name = "Manual card " + std::to_string(number - 1);
        result.driver = "manual";
    } else {
        if (!portAudioReady) return std::nullopt;
        auto outputs = hardwareOutputs();
        if (number < 2 || number - 2 >= static_cast<int>(outputs.size())) return std::nullopt;
        const PaDeviceInfo* device = Pa_GetDeviceInfo(outputs[number - 2]);
        const PaHostApiInfo* host = Pa_GetHostApiInfo(device->hostApi);
        result.name = device->name;
        // A JACK server's ports are named "system" like a card's; say where they lead.
        if (host->type == paJACK) result.name += " (JACK)";
        result.driver = host->name;
    }
    result.initialised = devices.count(number) > 0;
    return result;
}

DeviceConfig Engine::configFor(int number) const {
    DeviceConfig config;
    config.number = resolve(number);
    config.bufferFrames = bufferFrames;
    config.sampleRate = AudioEngine::kSampleRate;
    if (options.manualClock) {
        config.kind = DeviceKind::Manual;
    } else if (config.number == 0) {
        config.kind = DeviceKind::NoSound;
    } else if (config.number == 1) {
        // Without any sound card the default output is the silent one, so the program
        // still runs (on a build machine, say).
        PaDeviceIndex index = portAudioReady ? Pa_GetDefaultOutputDevice() : paNoDevice;
        config.kind = index == paNoDevice ? DeviceKind::NoSound : DeviceKind::Hardware;
        config.hardwareIndex = index;
    } else {
        auto outputs = hardwareOutputs();
        config.kind = DeviceKind::Hardware;
        config.hardwareIndex = outputs[config.number - 2];
    }
    // Only a sound card runs at a rate of its own; the silent and manual devices keep the mix's.
    if (config.kind == DeviceKind::Hardware) config.cardRate = cardRate;
    return config;
}

Handle Engine::addChannel(std::unique_ptr<Source> source, std::uint32_t flags, bool isModule) {
    Device* target = nullptr;
    if (!(flags & kStreamDecode)) {
        target = currentDevice();
        if (!target) {
            error = EngineError::Init;
            return 0;
        }
    }
    const Handle handle = newHandle();
    auto channel = std::make_shared<Channel>(handle, std::move(source), flags, isModule,
                                             Device::kRingBlocks, resampleQuality);
    channel->readsInline = options.manualClock;
    if (target) {
        if (!target->attach(channel.get())) {
            error = EngineError::Memory;
            return 0;
        }
        channel->device = target->config().number;
    }
    channels.emplace(handle, std::move(channel));
    error = EngineError::Ok;
    return handle;
}

void Engine::freeChannel(Handle handle) {
    auto found = channels.find(handle);
    if (found == channels.end()) return;
    auto channel = found->second;
    for (Handle other : channel->links) {
        if (auto linked = channels.find(other); linked != channels.end())
            std::erase(linked->second->links, handle);
    }
    channel->active.store(false);
    std::erase_if(effects, [&](const auto& entry) { return entry.second.channel == handle; });
    channels.erase(found);
    if (Device* device = this->device(channel->device)) {
        // As after removeDsp: once a stream is freed its DSP callbacks are not running and never
        // run again, so a caller may free what they use.
        device->retire(channel);
        if (device->live()) device->awaitRender(Device::kRenderWaitLimit);
    }
}

// A decode stream's consumer is whoever decodes from it, under its reader lock.
void Engine::deliver(Channel& channel) {
    if (channel.decodeOnly) {
        std::lock_guard lock(channel.readMutex);
        channel.applyCommands();
    } else if (options.manualClock) {
        channel.applyCommands();
    }
}

bool Engine::awaitDelivered(Channel& channel) {
    Device* owner = device(channel.device);
    if (channel.decodeOnly || !owner || !owner->live()) {
        deliver(channel);
        if (!channel.decodeOnly && !options.manualClock) channel.applyCommands(); // no callback
        return true;
    }
    return owner->awaitOrders(channel, Device::kRenderWaitLimit);
}

bool Engine::handOver(Channel& channel, DspChain::Lineup* lineup) {
    if (!lineup) return true;
    ChannelCommand command;
    command.kind = ChannelCommand::Kind::Chain;
    command.lineup = lineup;
    while (!channel.post(command))
        if (!awaitDelivered(channel)) return false;
    return awaitDelivered(channel);
}

void Engine::reclaim() {
    for (auto& [number, device] : devices)
        device->reclaim();
}

// Streams made with the auto-free flag go away once they have played to their end.
void Engine::freeEndedAutoFree() {
    reclaim();
    std::vector<Handle> ended;
    for (auto& [handle, channel] : channels)
        if ((channel->flags & kStreamAutoFree) && !channel->decodeOnly &&
            channel->requested == Activity::Playing && channel->ended())
            ended.push_back(handle);
    for (Handle handle : ended)
        freeChannel(handle);
}

std::vector<Channel*> Engine::linkGroup(Channel& first) const {
    std::vector<Channel*> group{&first};
    for (Handle other : first.links)
        if (auto linked = channels.find(other); linked != channels.end())
            group.push_back(linked->second.get());
    return group;
}

} // namespace corvala::audio
