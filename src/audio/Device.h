#pragma once
// One output device: the channels playing on it, the mixing thread that keeps their buffers
// full, and the render step that the device callback runs.
//
// render() is the device callback's work. It never locks, allocates or touches a file: it reads
// the channel slots (pointers swapped by the engine), each channel's block ring and atomics.
// Channels are detached only after any render that could still see them has finished.

#include "audio/Channel.h"
#include "audio/FrameFifo.h"
#include "audio/RampedValue.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace corvala::audio {

enum class DeviceKind { Manual, NoSound, Hardware };
enum class OutputState { Running, Paused, Stopped };

struct DeviceConfig {
    int number = 0;
    DeviceKind kind = DeviceKind::Manual;
    int hardwareIndex = -1; // PortAudio device index for hardware devices
    int sampleRate = 44100;
    int bufferMs = 200;
    int updatePeriodMs = 20;
};

class Device {
  public:
    static constexpr int kMaxStreams = 128; // streams playing on one device at a time
    static constexpr int kCallbackFrames = 256;

    explicit Device(const DeviceConfig& config);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool open(EngineError& error);
    void close();
    const DeviceConfig& config() const { return config_; }
    int ringBlocks() const;
    // How many blocks the mixing thread keeps ready ahead of the callback.
    int leadBlocks() const;

    // --- engine side ---
    bool attach(Channel* channel);
    void detach(Channel* channel);
    // Starts or stops every channel of the group on the same sample.
    void setRunning(std::span<Channel* const> group, bool running);
    // Fills a channel's buffer before it starts, so it starts without a gap.
    void prepare(Channel& channel);
    void wake() { wakeUp_.notify_one(); }
    std::atomic<OutputState> output{OutputState::Running};
    RampedValue master{1.0f};
    float load(); // percent of real time spent mixing since the last call

    // Taps: the recorder's FIFO (master output out) and the microphone's (input in).
    std::atomic<FrameFifo*> recordTap{nullptr};
    std::atomic<FrameFifo*> inputFeed{nullptr};
    std::atomic<float> inputLevel{0.0f};
    std::atomic<bool> recordPaused{false};
    // Frames between the callback and the speakers (0 for the manual and silent devices).
    std::atomic<int> latencyFrames{0};

    // --- manual clock ---
    void renderManual(float* out, int frames);

    // --- device callback ---
    void render(float* out, int frames);

  private:
    void fill();
    void mixLoop();
    void paceLoop();
    void takeOverRunning();
    void mixInput(float* out, int frames);
    bool openHardware(EngineError& error);

    DeviceConfig config_;
    std::array<std::atomic<Channel*>, kMaxStreams> slots_{};
    std::mutex fillMutex_;
    std::condition_variable wakeUp_;
    std::thread mixer_;
    std::thread pacer_;
    std::atomic<bool> quit_{false};
    std::atomic<std::uint64_t> epoch_{0};     // odd while a render runs
    std::atomic<std::uint64_t> startGate_{0}; // odd while the engine changes running flags
    void* stream_ = nullptr;                  // PaStream
    bool opened_ = false;
    std::vector<float> inputScratch_;
    std::atomic<std::uint64_t> busyNs_{0};
    std::uint64_t lastBusyNs_ = 0;
    std::uint64_t lastWallNs_ = 0;
};

} // namespace corvala::audio
