#pragma once
// The engine's state behind the AudioEngine facade: devices, the handle table and the recorder.
// Guarded by `mutex`; the device callbacks and the reader threads never take it.

#include "audio/AudioEngine.h"
#include "audio/Channel.h"
#include "audio/Device.h"
#include "audio/Recorder.h"
#include "audio/Spectrum.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace corvala::audio {

struct EffectSlot {
    Handle channel = 0;
    bool isEffect = false;
};

class Engine {
  public:
    explicit Engine(EngineOptions options);
    ~Engine();

    EngineOptions options;
    mutable std::mutex mutex;
    mutable std::atomic<EngineError> error{EngineError::Ok};

    // Devices by number; "Default" resolves to a hardware device or, without one, No sound.
    std::map<int, std::unique_ptr<Device>> devices;
    int current = -1; // current device number, -1 = none
    int bufferFrames = 1024; // the device buffer of devices opened from now on
    int cardRate = AudioEngine::kSampleRate; // the sound card rate of devices opened from now on
    int updatePeriodMs = 20;
    ResampleQuality resampleQuality = ResampleQuality::BandLimited;
    bool portAudioReady = false;

    std::unordered_map<Handle, std::shared_ptr<Channel>> channels;
    std::unordered_map<Handle, EffectSlot> effects;
    Handle nextHandle = 1;

    Recorder recorder;
    Spectrum spectrum;

    // --- helpers, called with `mutex` held ---
    bool fail(EngineError e) const {
        error = e;
        return false;
    }
    bool ok() const {
        error = EngineError::Ok;
        return true;
    }
    // The last resort of a public call: a failure that throws inside it (out of memory, a
    // thread that cannot start, a DSP callback that throws) becomes the error code and the
    // call's failure value. The program checks return values; an exception would end it.
    template <typename Failed> Failed caught(Failed failed) const noexcept {
        error = errorOfCurrentException();
        return failed;
    }
    static EngineError errorOfCurrentException() noexcept;
    Handle newHandle();
    std::shared_ptr<Channel> channel(Handle handle) const; // sets Handle error when missing
    Device* device(int number) const;                      // null when not initialised
    Device* currentDevice() const { return device(current); }
    int resolve(int number) const; // -1 -> the "Default" device number
    int hardwareCount() const;
    std::optional<DeviceInfo> info(int number) const;
    DeviceConfig configFor(int number) const;
    Handle addChannel(std::unique_ptr<Source> source, std::uint32_t flags, bool isModule);
    // Takes a channel out of the handle table; its device frees it once no render holds it.
    void freeChannel(Handle handle);
    void freeEndedAutoFree();
    // Frees the channels the devices have retired that no render or mixing pass can still hold.
    // Runs whenever a stream is created or freed, on each manual render and on every activity
    // query, which the program makes on each heartbeat.
    void reclaim();
    std::vector<Channel*> linkGroup(Channel& channel) const;
    // After orders were sent to a channel: where the caller is its consumer (the manual clock,
    // a decode stream) they are carried out at once; a device callback takes them next cycle.
    void deliver(Channel& channel);
    // Waits until the channel's consumer has carried out every order sent (a device buffer or
    // so): after that, nothing the orders took away runs again.
    bool awaitDelivered(Channel& channel);
    // Sends a chain edit (null: nothing to send) and waits until it is carried out.
    bool handOver(Channel& channel, DspChain::Lineup* lineup);
};

} // namespace corvala::audio
