#include "audio/Device.h"

#include "audio/ThreadName.h"

#include <portaudio.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <pthread.h>
#include <string>

namespace corvala::audio {

namespace {
using Clock = std::chrono::steady_clock;

std::uint64_t nowNs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count());
}

// Adds the time of a scope to a busy counter, for the processor-load figure.
class BusyTimer {
  public:
    explicit BusyTimer(std::atomic<std::uint64_t>& total) : total_(total), start_(nowNs()) {}
    ~BusyTimer() { total_.fetch_add(nowNs() - start_, std::memory_order_relaxed); }

  private:
    std::atomic<std::uint64_t>& total_;
    std::uint64_t start_;
};

// Audio threads ask for real-time scheduling; without the right to it (no rtprio limit) they
// run at normal priority, which is still fine on an idle machine.
void raisePriority(std::thread& thread) {
    sched_param param{};
    param.sched_priority = 10;
    pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &param);
}

int paCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
               PaStreamCallbackFlags, void* user) {
    static_cast<Device*>(user)->render(static_cast<float*>(output), static_cast<int>(frames));
    return paContinue;
}
} // namespace

Device::Device(const DeviceConfig& config)
    : config_(config), limiter_(config.sampleRate),
      inputScratch_(static_cast<std::size_t>(kCallbackFrames) * 2) {}

Device::~Device() {
    close();
}

int Device::bufferBlocks() const {
    const int bufferMs = std::max(config_.bufferMs, 2 * config_.updatePeriodMs);
    const int frames = std::max(bufferMs, 30) * config_.sampleRate / 1000;
    return frames / kBlockFrames + 2;
}

int Device::ringBlocks() const {
    // The manual clock drops the old blocks itself before it fills a new lead.
    return config_.kind == DeviceKind::Manual ? bufferBlocks() : 2 * bufferBlocks();
}

int Device::leadBlocks() const {
    // On the manual clock nothing runs late: one block for the next render and one spare.
    return config_.kind == DeviceKind::Manual ? 2 : bufferBlocks();
}

bool Device::open(EngineError& error) {
    quit_ = false;
    if (config_.kind == DeviceKind::Hardware && !openHardware(error)) return false;
    if (config_.kind != DeviceKind::Manual) {
        mixer_ = std::thread([this] { mixLoop(); });
        nameThread(mixer_, "mix-" + std::to_string(config_.number));
        raisePriority(mixer_);
    }
    if (config_.kind == DeviceKind::NoSound) {
        pacer_ = std::thread([this] { paceLoop(); });
        nameThread(pacer_, "pacer-" + std::to_string(config_.number));
    }
    if (stream_ && Pa_StartStream(static_cast<PaStream*>(stream_)) != paNoError) {
        error = EngineError::Start;
        close();
        return false;
    }
    if (stream_)
        if (const PaStreamInfo* info = Pa_GetStreamInfo(static_cast<PaStream*>(stream_)))
            latencyFrames = static_cast<int>(info->outputLatency * config_.sampleRate);
    opened_ = true;
    lastWallNs_ = nowNs();
    return true;
}

bool Device::openHardware(EngineError& error) {
    PaStreamParameters out{};
    out.device = config_.hardwareIndex;
    out.channelCount = 2;
    out.sampleFormat = paFloat32;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(out.device);
    if (!info || info->maxOutputChannels < 2) {
        error = EngineError::Device;
        return false;
    }
    // Low latency, but never so low that a busy desktop makes the card run dry.
    out.suggestedLatency = std::max(info->defaultLowOutputLatency, 0.02);
    PaStream* stream = nullptr;
    PaError result = Pa_OpenStream(&stream, nullptr, &out, config_.sampleRate, kCallbackFrames,
                                   paNoFlag, paCallback, this);
    if (result != paNoError) {
        error = result == paDeviceUnavailable ? EngineError::Busy : EngineError::Driver;
        return false;
    }
    stream_ = stream;
    return true;
}

void Device::close() {
    if (stream_) {
        Pa_StopStream(static_cast<PaStream*>(stream_));
        Pa_CloseStream(static_cast<PaStream*>(stream_));
        stream_ = nullptr;
    }
    quit_ = true;
    wakeUp_.notify_all();
    if (mixer_.joinable()) mixer_.join();
    if (pacer_.joinable()) pacer_.join();
    opened_ = false;
}

bool Device::attach(Channel* channel) {
    for (auto& slot : slots_) {
        if (!slot.load()) {
            slot.store(channel);
            return true;
        }
    }
    return false;
}

void Device::detach(Channel* channel) {
    for (auto& slot : slots_)
        if (slot.load() == channel) slot.store(nullptr);
}

void Device::retire(std::shared_ptr<Channel> channel) {
    detach(channel.get());
    retired_.retire(std::move(channel));
}

bool Device::awaitRender(std::chrono::milliseconds limit) const {
    const auto seen = renders_.now();
    const auto deadline = Clock::now() + limit;
    while (!renders_.passedSince(seen)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

void Device::setRunning(std::span<Channel* const> group, bool running) {
    startGate_.fetch_add(1);
    for (Channel* channel : group)
        channel->running.store(running);
    startGate_.fetch_add(1);
    wake();
}

void Device::prepare(Channel& channel) {
    // After a seek the ring still holds blocks from before it, and only the consumer may drop
    // them: on the manual clock that is this thread; a live callback drops them in its next
    // cycle, and the ring has room for the new lead behind them meanwhile.
    if (config_.kind == DeviceKind::Manual) channel.dropStaleBlocks();
    std::lock_guard lock(channel.mutex);
    channel.produce(config_.sampleRate, leadBlocks());
}

float Device::load() {
    const auto busy = busyNs_.load();
    const auto wall = nowNs();
    const double share =
        wall > lastWallNs_ ? double(busy - lastBusyNs_) / double(wall - lastWallNs_) : 0.0;
    lastBusyNs_ = busy;
    lastWallNs_ = wall;
    return static_cast<float>(std::clamp(share * 100.0, 0.0, 100.0));
}

void Device::fill() {
    PassCounter::Pass pass(fills_);
    BusyTimer timer(busyNs_);
    for (auto& slot : slots_) {
        Channel* channel = slot.load();
        if (!channel || !channel->active.load()) continue;
        std::lock_guard channelLock(channel->mutex);
        // Freeing a stream clears the flag under this lock; it must not run a callback after.
        if (channel->active.load()) channel->produce(config_.sampleRate, leadBlocks());
    }
}

void Device::mixLoop() {
    const auto period = std::chrono::milliseconds(std::clamp(config_.updatePeriodMs / 2, 2, 10));
    std::mutex waitMutex;
    while (!quit_) {
        fill();
        std::unique_lock lock(waitMutex);
        wakeUp_.wait_for(lock, period);
    }
}

// The "No sound" device: consumes audio at real-time pace without hardware.
void Device::paceLoop() {
    std::vector<float> out(static_cast<std::size_t>(kCallbackFrames) * 2);
    const auto period =
        std::chrono::nanoseconds(1'000'000'000LL * kCallbackFrames / config_.sampleRate);
    auto next = Clock::now();
    while (!quit_) {
        render(out.data(), kCallbackFrames);
        next += period;
        if (next < Clock::now() - std::chrono::milliseconds(100))
            next = Clock::now(); // the machine stalled: do not try to catch up
        std::this_thread::sleep_until(next);
    }
}

void Device::renderManual(float* out, int frames) {
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlockFrames, frames - done);
        fill();
        render(out + 2 * done, n);
        done += n;
    }
}

// Takes over the engine's running flags, all or none: a change made while the gate is odd, or
// that overlaps this read, waits for the next cycle, so linked channels start together.
void Device::takeOverRunning() {
    const auto gate = startGate_.load();
    if (gate % 2 == 1) return;
    bool wanted[kMaxStreams];
    for (int i = 0; i < kMaxStreams; ++i) {
        Channel* channel = slots_[i].load();
        wanted[i] = channel && channel->running.load();
    }
    if (startGate_.load() != gate) return;
    for (int i = 0; i < kMaxStreams; ++i)
        if (Channel* channel = slots_[i].load()) channel->sounding = wanted[i] && !channel->ended();
}

void Device::render(float* out, int frames) {
    PassCounter::Pass pass(renders_);
    BusyTimer timer(busyNs_);
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    const OutputState state = output.load(std::memory_order_relaxed);
    const bool live = state == OutputState::Running;
    // New volumes and pans ramp only on a channel that was already heard; one that starts now
    // starts at its values.
    for (auto& slot : slots_) {
        if (Channel* channel = slot.load()) {
            channel->dropStaleBlocks();
            channel->volume.beginBlock(channel->sounding && live);
            channel->pan.beginBlock(channel->sounding && live);
        }
    }
    takeOverRunning();
    for (auto& slot : slots_) {
        Channel* channel = slot.load();
        if (!channel) continue;
        if (channel->sounding && live) channel->mixInto(out, frames);
        channel->volume.endBlock();
        channel->pan.endBlock();
    }
    if (state == OutputState::Running) {
        mixInput(out, frames);
        master.beginBlock(true);
        for (int i = 0; i < frames; ++i) {
            const float gain = master.next();
            out[2 * i] *= gain;
            out[2 * i + 1] *= gain;
        }
        master.endBlock();
        limiter_.process(out, frames);
        FrameFifo* tap = recordTap.load(std::memory_order_acquire);
        if (tap && !recordPaused.load(std::memory_order_relaxed)) tap->push(out, frames);
    }
}

// Mixes the microphone into the output; an input running ahead or behind the output clock
// only loses or repeats nothing: missing frames are silence, surplus frames are dropped.
void Device::mixInput(float* out, int frames) {
    FrameFifo* feed = inputFeed.load();
    if (!feed) return;
    const float level = inputLevel.load(std::memory_order_relaxed);
    for (int done = 0; done < frames;) {
        const int want = std::min(kCallbackFrames, frames - done);
        const int got = feed->pop(inputScratch_.data(), want);
        for (int i = 0; i < got * 2; ++i)
            out[2 * done + i] += inputScratch_[i] * level;
        done += want;
        if (got < want) break;
    }
    const int surplus = feed->available() - 4 * kCallbackFrames;
    for (int dropped = 0; dropped < surplus;)
        dropped += feed->pop(inputScratch_.data(), std::min(kCallbackFrames, surplus - dropped));
}

} // namespace corvala::audio
