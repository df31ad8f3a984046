// AudioEngine: devices, configuration and the manual clock.
#include "audio/Engine.h"

#include <algorithm>
#include <iterator>

namespace corvala::audio {

// The Engine holds all shared state. The public methods below, apart from manualClock and
// recordError, take its mutex before touching that state.
AudioEngine::AudioEngine(EngineOptions options) : engine_(std::make_unique<Engine>(options)) {}

AudioEngine::~AudioEngine() = default;

EngineError AudioEngine::lastError() const {
    std::lock_guard lock(engine_->mutex);
    return engine_->error;
}

bool AudioEngine::manualClock() const {
    return engine_->options.manualClock;
}

std::optional<DeviceInfo> AudioEngine::deviceInfo(int device) const try {
    std::lock_guard lock(engine_->mutex);
    // Under the manual clock, resolved device numbers above 1 + manualCards are refused with
    // nullopt, and no error is set. With 2 manual cards, numbers up to 3 are accepted.
    if (engine_->options.manualClock && engine_->resolve(device) > 1 + engine_->options.manualCards)
        return std::nullopt; // only the cards the manual clock pretends to have
    auto info = engine_->info(device);
    if (!info) engine_->error = EngineError::Device;
    return info;
} catch (...) {
    return engine_->caught(std::nullopt);
}

// The checks run in order: a valid device, then the fixed rate, then not already open, then
// opening. The third argument is ignored.
bool AudioEngine::init(int device, int sampleRate, std::uint32_t) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    const int number = e.resolve(device);
    // Without the manual clock, the device must also be reported by info. Under the manual clock,
    // only the number range is checked.
    if (number < 0 || (e.options.manualClock && number > 1 + e.options.manualCards) ||
        (!e.options.manualClock && !e.info(number)))
        return e.fail(EngineError::Device);
    if (sampleRate != kSampleRate)
        return e.fail(EngineError::Format); // everything runs at 44100 Hz
    if (e.devices.count(number)) return e.fail(EngineError::Already);
    auto created = std::make_unique<Device>(e.configFor(number));
    EngineError error = EngineError::Ok;
    // open reports its own failure reason through `error`, and that reason becomes the engine's
    // error.
    if (!created->open(error)) return e.fail(error);
    e.devices.emplace(number, std::move(created));
    // The current device changes only after the device has been opened and stored.
    e.current = number;
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::free() try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    Device* device = e.currentDevice();
    if (!device) return e.fail(EngineError::Init);
    // The recorder lets go of the device first. The owned channel handles are collected before
    // close, and freeChannel runs only after the loop over e.channels has finished.
    e.recorder.detachOutput(device);
    std::vector<Handle> owned;
    for (auto& [handle, channel] : e.channels)
        if (channel->device == device->config().number) owned.push_back(handle);
    device->close();
    for (Handle handle : owned)
        e.freeChannel(handle);
    e.devices.erase(device->config().number);
    e.current = -1;
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::setDevice(int device) try {
    std::lock_guard lock(engine_->mutex);
    // Only an already opened device can be made current. The resolved number is stored, not the
    // raw argument.
    if (!engine_->device(device)) return engine_->fail(EngineError::Init);
    engine_->current = engine_->resolve(device);
    return engine_->ok();
} catch (...) {
    return engine_->caught(false);
}

int AudioEngine::currentDevice() const {
    std::lock_guard lock(engine_->mutex);
    return engine_->current;
}

bool AudioEngine::setConfig(ConfigOption option, int value) {
    std::lock_guard lock(engine_->mutex);
    switch (option) {
    // Milliseconds are converted to frames and clamped. For example, 100 ms gives 100 * 44100 /
    // 1000 = 4410 frames.
    case ConfigOption::Buffer: // in ms, for devices opened from now on
        engine_->bufferFrames =
            std::clamp(value * kSampleRate / 1000, Device::kMinBufferFrames, Device::kMaxBufferFrames);
        break;
    case ConfigOption::DeviceBuffer:
        // Unlike Buffer, an out-of-range frame count is rejected rather than clamped.
        if (value < Device::kMinBufferFrames || value > Device::kMaxBufferFrames)
            return engine_->fail(EngineError::Parameter);
        engine_->bufferFrames = value;
        break;
    case ConfigOption::OutputRate:
        if (std::find(std::begin(kOutputRates), std::end(kOutputRates), value) ==
            std::end(kOutputRates))
            return engine_->fail(EngineError::Parameter);
        // Stored here and used through configFor when a device is next opened or reopened.
        engine_->cardRate = value;
        break;
    case ConfigOption::UpdatePeriod:
        engine_->updatePeriodMs = std::clamp(value, 5, 100);
        break;
    case ConfigOption::FloatDsp:
        break; // DSP callbacks always see float samples
    case ConfigOption::ResampleQuality:
        // Any positive value selects BandLimited, and zero or below selects Linear.
        engine_->resampleQuality =
            value > 0 ? ResampleQuality::BandLimited : ResampleQuality::Linear;
        break;
    default:
        return engine_->fail(EngineError::Parameter);
    }
    return engine_->ok();
}

bool AudioEngine::reopen() try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    Device* device = e.currentDevice();
    if (!device) return e.fail(EngineError::Init);
    EngineError error = EngineError::Ok;
    // Reopens the current device with the settings as they are now, so earlier setConfig calls
    // take effect on it.
    if (!device->reopen(e.configFor(device->config().number), error)) return e.fail(error);
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

int AudioEngine::config(ConfigOption option) const {
    std::lock_guard lock(engine_->mutex);
    switch (option) {
    case ConfigOption::Buffer:
        // Converted back to milliseconds, rounding down: 4410 frames gives 100. A value that was
        // clamped on set reads back as the clamped value.
        return engine_->bufferFrames * 1000 / kSampleRate;
    case ConfigOption::DeviceBuffer:
        return engine_->bufferFrames;
    case ConfigOption::OutputRate: // what the current card really runs at, once it is open
        if (const Device* device = engine_->currentDevice()) return device->config().cardRate;
        return engine_->cardRate;
    case ConfigOption::UpdatePeriod:
        return engine_->updatePeriodMs;
    case ConfigOption::FloatDsp:
        return 1;
    case ConfigOption::ResampleQuality:
        return static_cast<int>(engine_->resampleQuality);
    }
    // Returned for options the switch does not handle.
    return -1;
}

bool AudioEngine::start() try {
    std::lock_guard lock(engine_->mutex);
    Device* device = engine_->currentDevice();
    if (!device) return engine_->fail(EngineError::Init);
    device->output.store(OutputState::Running);
    return engine_->ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::stop() try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    Device* device = e.currentDevice();
    if (!device) return e.fail(EngineError::Init);
    // Besides stopping output, every channel on this device that is not already stopped is marked
    // stopped. pause, by contrast, leaves the channels' own states alone.
    device->output.store(OutputState::Stopped);
    for (auto& [handle, channel] : e.channels) {
        if (channel->device != device->config().number || channel->requested == Activity::Stopped)
            continue;
        Channel* one[] = {channel.get()};
        device->setRunning(one, false);
        channel->requested = Activity::Stopped;
        channel->active.store(false);
    }
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::pause() try {
    std::lock_guard lock(engine_->mutex);
    Device* device = engine_->currentDevice();
    if (!device) return engine_->fail(EngineError::Init);
    device->output.store(OutputState::Paused);
    return engine_->ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::setVolume(float volume) {
    std::lock_guard lock(engine_->mutex);
    Device* device = engine_->currentDevice();
    if (!device) return engine_->fail(EngineError::Init);
    // Both 0 and 1 are accepted. Anything outside that range leaves the volume unchanged.
    if (volume < 0 || volume > 1) return engine_->fail(EngineError::Parameter);
    device->master.set(volume, 0);
    return engine_->ok();
}

float AudioEngine::volume() const {
    std::lock_guard lock(engine_->mutex);
    Device* device = engine_->currentDevice();
    if (!device) {
        engine_->error = EngineError::Init;
        return -1;
    }
    // Returns the volume last set, through the master's target.
    return device->master.target();
}

std::uint64_t AudioEngine::underruns(int device) const {
    std::lock_guard lock(engine_->mutex);
    const Device* found = engine_->device(device);
    // An unknown device gives 0 and does not set the error.
    return found ? found->underruns() : 0;
}

double AudioEngine::longestRenderMs(int device) const {
    std::lock_guard lock(engine_->mutex);
    const Device* found = engine_->device(device);
    // Converts nanoseconds to milliseconds.
    return found ? double(found->longestRenderNs()) / 1e6 : 0.0;
}

float AudioEngine::cpu() const {
    std::lock_guard lock(engine_->mutex);
    float total = 0;
    for (auto& [number, device] : engine_->devices)
        total += device->load();
    // The summed load of all open devices, capped at 100.
    return std::min(total, 100.0f);
}

bool AudioEngine::renderManual(int frames, int device, std::vector<float>* output) try {
    std::unique_lock lock(engine_->mutex);
    Engine& e = *engine_;
    // Works only under the manual clock. Zero frames skips the render loop but still frees ended
    // auto-free channels and waits for delivery.
    if (!e.options.manualClock || frames < 0) return e.fail(EngineError::NotAvailable);
    const int wanted = e.resolve(device);
    std::vector<float> scratch;
    // Two floats per frame: the output is interleaved stereo, appended after anything already in
    // `output`.
    if (output) output->reserve(output->size() + static_cast<std::size_t>(frames) * 2);
    // In slices the recording thread can take while the next one renders, as it does live.
    for (int done = 0; done < frames;) {
        // Each slice is at most kHandOffFrames. Every open device renders the slice, then the
        // recorder receives it, as the live callback would.
        const int slice = std::min(Recorder::kHandOffFrames, frames - done);
        e.recorder.makeRoom(slice);
        for (auto& [number, each] : e.devices) {
            // Only the wanted device's frames reach the caller. The other devices still render,
            // into scratch, so that they advance in step.
            std::vector<float>& out = (output && number == wanted) ? *output : scratch;
            const auto start = out.size();
            out.resize(start + static_cast<std::size_t>(slice) * 2);
            each->renderManual(out.data() + start, slice);
            // Scratch is emptied after each use, so it never grows past one slice.
            if (&out == &scratch) scratch.clear();
        }
        e.recorder.handOff();
        done += slice;
    }
    e.freeEndedAutoFree();
    // The engine mutex is released before waiting for the recorder to deliver the rendered slices.
    lock.unlock();
    e.recorder.awaitDelivery();
    return true;
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::pushManualInput(const float* samples, int frames) {
    std::lock_guard lock(engine_->mutex);
    if (!engine_->options.manualClock || !engine_->recorder.pushManualInput(samples, frames))
        return engine_->fail(EngineError::NotAvailable);
    return engine_->ok();
}

} // namespace corvala::audio
