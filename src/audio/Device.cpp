#include "audio/Device.h"

#include "audio/Realtime.h"
#include "audio/ThreadName.h"

#include <portaudio.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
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

// How long the reader sleeps when every cache is full: short against the cache's seconds, and
// the bound on how long a seek outside the cache plays silence.
constexpr auto kReaderIdle = std::chrono::milliseconds(3);
// Frames one reader pass decodes per channel at most, so that one channel being filled from
// scratch does not hold up an answer to another's seek.
constexpr std::int64_t kReadPassFrames = 32768;

// The "No sound" device's pacing thread stands for a sound card's callback: it asks for real-time
// scheduling as PortAudio's callback thread does; without the right to it (no rtprio limit) it
// runs at normal priority, which is still fine on an idle machine.
void raisePriority(std::thread& thread) {
    sched_param param{};
    param.sched_priority = 10;
    pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &param);
}

int paCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
               PaStreamCallbackFlags flags, void* user) {
    auto* device = static_cast<Device*>(user);
    if (flags & paOutputUnderflow) device->noteUnderrun();
    device->renderForCard(static_cast<float*>(output), static_cast<int>(frames));
    return paContinue;
}

// The buffer the user chose: the callback renders that many frames at a time, and a control is
// heard one buffer (plus the card's own latency) later.
PaError openStream(PaStreamParameters& out, int rate, int bufferFrames, Device* device,
                   void*& stream) {
    out.suggestedLatency = double(bufferFrames) / rate;
    PaStream* opened = nullptr;
    const PaError result = Pa_OpenStream(&opened, nullptr, &out, rate,
                                         static_cast<unsigned long>(bufferFrames), paNoFlag,
                                         paCallback, device);
    if (result == paNoError) stream = opened;
    return result;
}
} // namespace

Device::Device(const DeviceConfig& config)
    : config_(config), limiter_(config.sampleRate),
      inputScratch_(static_cast<std::size_t>(kCallbackFrames) * 2) {}

Device::~Device() {
    close();
}

bool Device::open(EngineError& error) {
    quit_ = false;
    if (config_.kind == DeviceKind::Hardware && !openHardware(error)) return false;
    if (config_.kind != DeviceKind::Manual) {
        reader_ = std::thread([this] { readLoop(); });
        nameThread(reader_, "read-" + std::to_string(config_.number));
    }
    if (config_.kind == DeviceKind::NoSound) {
        pacer_ = std::thread([this] { paceLoop(); });
        nameThread(pacer_, "pacer-" + std::to_string(config_.number));
        raisePriority(pacer_);
    }
    if (stream_ && Pa_StartStream(static_cast<PaStream*>(stream_)) != paNoError) {
        error = EngineError::Start;
        close();
        return false;
    }
    if (stream_)
        if (const PaStreamInfo* info = Pa_GetStreamInfo(static_cast<PaStream*>(stream_)))
            latencyFrames = static_cast<int>(info->outputLatency * config_.sampleRate) +
                            (toCard_ ? toCard_->delayMixFrames() : 0);
    opened_ = true;
    lastWallNs_ = nowNs();
    longestRenderNs_ = 0;
    return true;
}

bool Device::reopen(const DeviceConfig& config, EngineError& error) {
    const DeviceConfig before = config_;
    close();
    config_ = config;
    if (open(error)) return true;
    config_ = before;
    EngineError ignored = EngineError::Ok;
    open(ignored);
    return false;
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
    // The rate is a preference: a card (or a JACK server, which has a rate of its own) that will
    // not run at it plays at its own rate when that is one of ours, else at the mix's.
    const int own = static_cast<int>(info->defaultSampleRate);
    const bool ownIsOurs = std::find(std::begin(kOutputRates), std::end(kOutputRates), own) !=
                           std::end(kOutputRates);
    PaError result = paInvalidSampleRate;
    for (int rate : {config_.cardRate, ownIsOurs ? own : config_.sampleRate, config_.sampleRate}) {
        result = openStream(out, rate, config_.bufferFrames, this, stream_);
        if (result == paInvalidSampleRate) continue;
        config_.cardRate = rate;
        break;
    }
    if (result != paNoError) {
        error = result == paDeviceUnavailable ? EngineError::Busy : EngineError::Driver;
        return false;
    }
    toCard_.reset();
    if (config_.cardRate != config_.sampleRate)
        toCard_ = std::make_unique<OutputConverter>(config_.sampleRate, config_.cardRate,
                                                    kMaxBufferFrames);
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
    if (reader_.joinable()) reader_.join();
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

bool Device::awaitOrders(const Channel& channel, std::chrono::milliseconds limit) const {
    const auto deadline = Clock::now() + limit;
    while (channel.commandsPending()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

// The callback first takes the orders sent before (a seek, which may ask for a new window);
// then this thread does the reader's work for the channel at once, so that a start never
// waits for the reader thread and linked channels start together.
void Device::prepare(Channel& channel) {
    if (live()) awaitOrders(channel, kRenderWaitLimit);
    std::lock_guard lock(channel.readMutex);
    channel.readAhead(2 * Channel::kReadyFrames);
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

// One pass of the reader over the channels: true when it decoded anything, so that it goes on
// at once while caches are being filled and sleeps once all are full.
bool Device::readPass() {
    PassCounter::Pass pass(reads_);
    bool worked = false;
    for (auto& slot : slots_) {
        Channel* channel = slot.load();
        if (!channel) continue;
        std::lock_guard channelLock(channel->readMutex);
        worked = channel->readAhead(kReadPassFrames) > 0 || worked;
    }
    return worked;
}

void Device::readLoop() {
    std::mutex waitMutex;
    while (!quit_) {
        if (readPass()) continue;
        std::unique_lock lock(waitMutex);
        wakeUp_.wait_for(lock, kReaderIdle);
    }
}

// The "No sound" device: consumes audio at real-time pace without hardware.
// A buffer that comes due while the one before is still being made is a late buffer, as a sound
// card would have run dry.
void Device::paceLoop() {
    std::vector<float> out(static_cast<std::size_t>(config_.bufferFrames) * 2);
    const auto period =
        std::chrono::nanoseconds(1'000'000'000LL * config_.bufferFrames / config_.sampleRate);
    auto next = Clock::now();
    while (!quit_) {
        renderForCard(out.data(), config_.bufferFrames);
        next += period;
        if (next < Clock::now()) noteUnderrun();
        if (next < Clock::now() - std::chrono::milliseconds(100))
            next = Clock::now(); // the machine stalled: do not try to catch up
        std::this_thread::sleep_until(next);
    }
}

void Device::renderManual(float* out, int frames) {
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlockFrames, frames - done);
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
    RealtimeScope realtime;
    PassCounter::Pass pass(renders_);
    BusyTimer timer(busyNs_);
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    const OutputState state = output.load(std::memory_order_relaxed);
    const bool live = state == OutputState::Running;
    // New volumes and pans ramp only on a channel that was already heard; one that starts now
    // starts at its values. Orders are carried out on the manual clock by the caller.
    for (auto& slot : slots_) {
        if (Channel* channel = slot.load()) {
            if (this->live()) channel->applyCommands();
            channel->volume.beginBlock(channel->sounding && live);
            channel->pan.beginBlock(channel->sounding && live);
        }
    }
    takeOverRunning();
    for (auto& slot : slots_) {
        Channel* channel = slot.load();
        if (!channel) continue;
        if (channel->sounding && live) {
            channel->mixInto(out, frames, config_.sampleRate);
        } else {
            // A slide is a matter of time: it goes on while the channel is silent, so a channel
            // that starts in the middle of one starts where the slide has got to.
            channel->volume.advance(frames);
            channel->pan.advance(frames);
        }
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

void Device::renderForCard(float* out, int frames) {
    const std::uint64_t start = nowNs();
    makeForCard(out, frames);
    const std::uint64_t took = nowNs() - start;
    std::uint64_t longest = longestRenderNs_.load(std::memory_order_relaxed);
    while (took > longest && !longestRenderNs_.compare_exchange_weak(longest, took)) {
    }
}

void Device::makeForCard(float* out, int frames) {
    if (!toCard_ || !toCard_->ready()) {
        render(out, frames);
        return;
    }
    toCard_->convert(out, frames, [this](float* mix, int mixFrames) { render(mix, mixFrames); });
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
