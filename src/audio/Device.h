#pragma once
// One output device: the channels playing on it, the reader thread that keeps their read-ahead
// caches full, and the render step that the device callback runs.
//
// render() is the device callback's work: it carries out each channel's orders, converts, loops,
// runs the DSP chain, applies volume and pan, mixes, and feeds the recorder's tap, all on
// buffers allocated before the stream starts. It never locks, allocates, frees, decodes or
// touches a file. The reader ("read-N", normal priority) decodes ahead into the caches.
// A channel taken off the device is freed only once no render and no reader pass that could
// still see it is running; until then the device keeps it (see retire()).

#include "audio/Channel.h"
#include "audio/FrameFifo.h"
#include "audio/MasterLimiter.h"
#include "audio/OutputConverter.h"
#include "audio/PassCounter.h"
#include "audio/RampedValue.h"
#include "audio/RetiredList.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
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
    int sampleRate = 44100;  // the mix's rate: every channel, effect and the recorder run at it
    int cardRate = 44100;    // the sound card's; the mix is converted to it when they differ
    int bufferFrames = 1024; // frames per device buffer: what the callback renders at a time
};

class Device {
  public:
    static constexpr int kMaxStreams = 128; // streams playing on one device at a time
    static constexpr int kCallbackFrames = 256; // the input streams' buffer
    static constexpr int kMinBufferFrames = 128;
    static constexpr int kMaxBufferFrames = 4096;
    // How long the user-interface thread waits for a render under way before giving up on it;
    // a render takes a fraction of a device buffer, so only a stalled one takes this long.
    static constexpr std::chrono::milliseconds kRenderWaitLimit{500};

    explicit Device(const DeviceConfig& config);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool open(EngineError& error);
    void close();
    // Closes and opens again with `config`, the channels staying on; as it was on failure.
    bool reopen(const DeviceConfig& config, EngineError& error);
    const DeviceConfig& config() const { return config_; }
    // Blocks a channel's ring holds: the block being heard and the one made after it.
    static constexpr int kRingBlocks = 2;
    // True when a thread of this device carries out the channels' orders; false on the manual
    // clock, where the caller does.
    bool live() const { return config_.kind != DeviceKind::Manual; }

    // --- engine side (user-interface thread, under the engine lock) ---
    bool attach(Channel* channel);
    // Takes a channel off the device at once. A render or mixing pass that began before may
    // still hold it: take it off through retire(), and move it only after awaitRender().
    void detach(Channel* channel);
    // Takes a channel off the device and keeps a share of it until no render or mixing pass
    // that could have seen it is still running; that share is dropped then, by this call or a
    // later reclaim(), so the channel is freed there once no one else holds it.
    void retire(std::shared_ptr<Channel> channel);
    void reclaim() { retired_.reclaim(); }
    // Waits until no render that began before the call is running. False when one is still
    // running after `limit`: it has stalled, and may still hold what was detached before.
    bool awaitRender(std::chrono::milliseconds limit) const;
    // Starts or stops every channel of the group on the same sample.
    void setRunning(std::span<Channel* const> group, bool running);
    // Waits (a device buffer or so) until the callback has carried out the channel's orders;
    // false when it has stalled for `limit`.
    bool awaitOrders(const Channel& channel, std::chrono::milliseconds limit) const;
    // Fills a channel's cache where it will start, so it starts without a gap.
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
    // Device buffers the callback was late with (the sound card ran dry), since the device opened.
    std::uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }
    void noteUnderrun() { underruns_.fetch_add(1, std::memory_order_relaxed); }
    // The longest the callback took to fill one buffer since the device opened, in ns: against
    // the buffer's own length, how close the mix came to making the card run dry.
    std::uint64_t longestRenderNs() const { return longestRenderNs_.load(); }

    // --- manual clock ---
    void renderManual(float* out, int frames);

    // --- device callback ---
    // Renders `frames` frames of the mix at the mix's rate.
    void render(float* out, int frames);
    // Fills a card buffer of `frames` frames at the card's rate, timing itself.
    void renderForCard(float* out, int frames);

  private:
    bool readPass();
    void readLoop();
    void paceLoop();
    void takeOverRunning();
    void mixInput(float* out, int frames);
    void makeForCard(float* out, int frames);
    bool openHardware(EngineError& error);

    DeviceConfig config_;
    MasterLimiter limiter_; // the last stage before the speakers and the recorder
    // Between the mix and a card at another rate; made when the stream opens, null otherwise.
    std::unique_ptr<OutputConverter> toCard_;
    std::array<std::atomic<Channel*>, kMaxStreams> slots_{};
    PassCounter renders_; // the device callback's passes over the slots
    PassCounter reads_;   // the reader thread's passes over the slots
    RetiredList<Channel, 2> retired_{{&renders_, &reads_}};
    std::condition_variable wakeUp_;
    std::thread reader_;
    std::thread pacer_;
    std::atomic<bool> quit_{false};
    std::atomic<std::uint64_t> startGate_{0}; // odd while the engine changes running flags
    void* stream_ = nullptr;                  // PaStream
    bool opened_ = false;
    std::vector<float> inputScratch_;
    std::atomic<std::uint64_t> busyNs_{0};
    std::uint64_t lastBusyNs_ = 0;
    std::uint64_t lastWallNs_ = 0;
    std::atomic<std::uint64_t> underruns_{0};
    std::atomic<std::uint64_t> longestRenderNs_{0};
};

} // namespace corvala::audio
