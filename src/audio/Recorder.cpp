/*
 * Keeps the list of sound card inputs, switches one of them into an output device, and records a
 * device's output. The input that is on gets its own FIFO, filled by a PortAudio input stream or
 * by pushManualInput, and published to the device as inputFeed with its level in inputLevel. A
 * recording publishes fifo_ as the device's recordTap; the thread started in begin wakes on
 * handOff or every 20 ms, and pump converts what it pops to 16-bit and hands it to the callback or
 * the file. stop unpublishes the tap, joins the thread and pumps once more. moveOutput and
 * detachOutput keep these pointers valid when a device moves or goes away.
 */
#include "audio/Recorder.h"

#include "audio/ThreadName.h"

#include <portaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace corvala::audio {

namespace {
// Capacity of the recording FIFO: two seconds at 44100 frames per second.
constexpr int kFifoFrames = 44100 * 2;
// Frames popped per pump pass; floats_ and pcm_ hold this many stereo frames.
constexpr int kPumpFrames = 4096;

// Pushes the captured stereo floats into the input FIFO passed as user data; a null input buffer
// pushes nothing, and the stream keeps running either way.
int inputCallback(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                  PaStreamCallbackFlags, void* user) {
    if (input)
        static_cast<FrameFifo*>(user)->push(static_cast<const float*>(input),
                                            static_cast<int>(frames));
    return paContinue;
}

// Rounded half away from zero, written so that the compiler vectorises the whole block.
std::int16_t toPcm(float sample) {
    // Clamping first keeps the result within int16: 1.5 becomes 1.0, scaled to 32767, plus 0.5 is
    // 32767.5, truncated to 32767; -0.25 gives -8191.75 - 0.5 = -8192.25, truncated toward zero to
    // -8192.
    const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(scaled + (scaled < 0 ? -0.5f : 0.5f));
}
} // namespace

// The recording thread and the tap are released before the inputs and the input FIFO go.
Recorder::~Recorder() {
    stop();
    free();
}

bool Recorder::init(bool hardware, int manualCards) {
    // A second call keeps the existing list and ignores its arguments until free is called.
    if (initialised_) return true;
    hardware_ = hardware;
    inputs_.clear();
    if (hardware) {
        for (int i = 0; i < Pa_GetDeviceCount(); ++i) {
            const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
            if (info && info->maxInputChannels >= 1)
                inputs_.push_back({info->name, i, false, 1.0f, false});
        }
    }
    // Manual cards, numbered from 1, follow the hardware inputs with no device index.
    for (int card = 1; card <= manualCards; ++card)
        inputs_.push_back({"Manual input " + std::to_string(card), -1, false, 1.0f, true});
    initialised_ = true;
    return true;
}

void Recorder::free() {
    closeInput();
    inputs_.clear();
    initialised_ = false;
}

std::optional<std::string> Recorder::inputName(int input) const {
    if (input < 0 || input >= inputCount()) return std::nullopt;
    return inputs_[input].name;
}

std::int64_t Recorder::inputState(int input, float* volume) const {
    if (input < 0 || input >= inputCount()) return -1;
    if (volume) *volume = inputs_[input].volume;
    // 0 when on, kInputOff when off, -1 when the index is out of range.
    return inputs_[input].on ? 0 : kInputOff;
}

bool Recorder::setInput(int input, std::uint32_t flags, float volume, Device* output) {
    if (input == -1) return initialised_; // the master input: always on here
    if (input < 0 || input >= inputCount()) return false;
    Input& chosen = inputs_[input];
    // A negative volume leaves the level as it was.
    if (volume >= 0) chosen.volume = std::clamp(volume, 0.0f, 1.0f);
    // kInputOn wins when both flags are set; every other input is switched off first, so at most
    // one is on.
    if (flags & kInputOn) {
        for (auto& other : inputs_)
            other.on = false;
        chosen.on = true;
        // openInput can return without opening anything (no output, a mono device, a stream error)
        // while chosen.on stays true.
        openInput(input, output);
    } else if (flags & kInputOff) {
        if (chosen.on) closeInput();
        chosen.on = false;
    }
    if (chosen.on && inputOutput_) inputOutput_->inputLevel.store(chosen.volume);
    return true;
}

void Recorder::openInput(int input, Device* output) {
    closeInput();
    if (!output) return;
    // Eight device callbacks' worth of frames.
    inputFifo_ = std::make_unique<FrameFifo>(8 * Device::kCallbackFrames);
    // A manual input has no stream: pushManualInput fills the FIFO from the render call's thread.
    if (inputs_[input].manual) {
        inputManual_ = true;
        inputOutput_ = output;
        output->inputLevel.store(inputs_[input].volume);
        output->inputFeed.store(inputFifo_.get());
        return;
    }
    PaStreamParameters in{};
    in.device = inputs_[input].hardwareIndex;
    in.channelCount = 2;
    in.sampleFormat = paFloat32;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(in.device);
    if (!info || info->maxInputChannels < 2)
        return; // a mono input is not mixed in (stereo only, to keep the callback simple)
    in.suggestedLatency = info->defaultLowInputLatency;
    PaStream* stream = nullptr;
    // Opened at the output's rate and callback size, so the input fills the FIFO as fast as the
    // device takes from it.
    if (Pa_OpenStream(&stream, &in, nullptr, output->config().sampleRate, Device::kCallbackFrames,
                      paNoFlag, inputCallback, inputFifo_.get()) != paNoError)
        return;
    if (Pa_StartStream(stream) != paNoError) {
        Pa_CloseStream(stream);
        return;
    }
    // Only a started stream is kept; after a failure the FIFO stays unpublished until the next
    // closeInput resets it.
    inputStream_ = stream;
    inputOutput_ = output;
    output->inputLevel.store(inputs_[input].volume);
    output->inputFeed.store(inputFifo_.get());
}

void Recorder::closeInput() {
    // Unpublished before the stream stops and the FIFO goes, so the device stops reading it first.
    if (inputOutput_) inputOutput_->inputFeed.store(nullptr);
    if (inputStream_) {
        Pa_StopStream(static_cast<PaStream*>(inputStream_));
        Pa_CloseStream(static_cast<PaStream*>(inputStream_));
        inputStream_ = nullptr;
    }
    // A render of the output that began before may still be reading the FIFO. If that render
    // has stalled, the FIFO is left to it (a few kilobytes) rather than freed under it.
    if (inputOutput_ && !inputOutput_->awaitRender(Device::kRenderWaitLimit))
        static_cast<void>(inputFifo_.release());
    inputOutput_ = nullptr;
    inputManual_ = false;
    inputFifo_.reset();
}

bool Recorder::pushManualInput(const float* samples, int frames) {
    if (!inputManual_ || !inputFifo_) return false;
    inputFifo_->push(samples, frames);
    return true;
}

// Each FIFO has one producer: the old device's render under way ends before the new one feeds.
void Recorder::moveOutput(Device* from, Device* to) {
    // The tap is cleared and the old device's render awaited before the new device gets it, so the
    // FIFO never has two producers.
    if (source_ == from && handle_) {
        from->recordTap.store(nullptr);
        from->awaitRender(Device::kRenderWaitLimit);
        to->recordPaused.store(from->recordPaused.load());
        to->recordTap.store(fifo_.get());
        source_ = to;
    }
    if (inputOutput_ == from && inputFifo_) {
        from->inputFeed.store(nullptr);
        from->awaitRender(Device::kRenderWaitLimit);
        to->inputLevel.store(from->inputLevel.load());
        to->inputFeed.store(inputFifo_.get());
        inputOutput_ = to;
    }
}

void Recorder::detachOutput(Device* output) {
    // The input closes before the recording stops, each only if it used this device.
    if (inputOutput_ == output) closeInput();
    if (source_ == output) stop();
}

bool Recorder::start(Handle handle, RecordCallback callback, bool paused, Device* output,
                     bool manual) {
    // Any recording under way is stopped first, delivering what its FIFO still held.
    stop();
    callback_ = std::move(callback);
    begin(handle, paused, output, manual);
    return true;
}

bool Recorder::startFile(Handle handle, std::unique_ptr<RecordFile> file, bool paused,
                         Device* output, bool manual) {
    stop();
    file_ = std::move(file);
    begin(handle, paused, output, manual);
    return true;
}

void Recorder::begin(Handle handle, bool paused, Device* output, bool) {
    handle_ = handle;
    failure_ = EngineError::Ok;
    // One FIFO for the recorder's life: a render that began before the last stop may still
    // be pushing into it.
    if (!fifo_) {
        fifo_ = std::make_unique<FrameFifo>(kFifoFrames);
        floats_.assign(kPumpFrames * 2, 0.0f);
        pcm_.assign(kPumpFrames * 2, 0);
    }
    // Drops frames a render pushed after the last stop's final pump.
    while (fifo_->pop(floats_.data(), kPumpFrames) > 0) {
    }
    source_ = output;
    running_ = !paused;
    // The paused state is set before the tap is published.
    output->recordPaused.store(paused);
    output->recordTap.store(fifo_.get());
    quit_ = false;
    thread_ = std::thread([this] { recordLoop(); });
    nameThread(thread_, "record");
}

bool Recorder::play() {
    // A handle of 0 means no recording.
    if (!handle_) return false;
    running_ = true;
    source_->recordPaused.store(false);
    return true;
}

bool Recorder::pause() {
    if (!handle_) return false;
    running_ = false;
    source_->recordPaused.store(true);
    return true;
}

void Recorder::stop() {
    if (!handle_) return;
    // After this the device's later renders no longer push into the FIFO.
    source_->recordTap.store(nullptr);
    quit_ = true;
    // Ends the thread's wait at once instead of after up to 20 ms.
    handOff();
    if (thread_.joinable()) thread_.join();
    pump(); // what the FIFO still holds belongs to the recording
    if (file_) {
        const EngineError closed = file_->finish();
        // A write failure recorded earlier is kept over the result of closing.
        if (failure_ == EngineError::Ok) failure_ = closed;
        file_.reset();
    }
    handle_ = 0;
    running_ = false;
    source_ = nullptr;
    callback_ = nullptr;
}

Activity Recorder::activity() const {
    // A recording that failed reads as stopped even before stop clears its handle.
    if (!handle_ || failure_ != EngineError::Ok) return Activity::Stopped;
    return running_ ? Activity::Playing : Activity::Paused;
}

void Recorder::pump() {
    // Serialises the thread's passes with the final one in stop and with awaitDelivery.
    std::lock_guard lock(pumpMutex_);
    if (!fifo_ || (!callback_ && !file_)) return;
    while (int frames = fifo_->pop(floats_.data(), kPumpFrames)) {
        for (int i = 0; i < frames * 2; ++i)
            pcm_[i] = toPcm(floats_[i]);
        // A refused or failed delivery stops the recording by itself: the tap is removed and what
        // the FIFO still holds stays there.
        if (!deliver(pcm_.data(), frames)) {
            running_ = false;
            if (source_) source_->recordTap.store(nullptr);
            return;
        }
    }
}

bool Recorder::deliver(const std::int16_t* samples, int frames) {
    if (!file_) return callback_(samples, frames);
    if (file_->write(samples, frames)) return true;
    // Closed at once, so that the file is a valid WAV of what was written before the caller
    // even stops the recording.
    failure_ = file_->finish();
    return false;
}

void Recorder::recordLoop() {
    while (!quit_) {
        {
            std::unique_lock lock(wakeMutex_);
            // Without a handOff the thread still pumps every 20 ms.
            wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return pending_; });
            pending_ = false;
        }
        pump();
        // Lets makeRoom and awaitDelivery see that a pass ended.
        drained_.notify_all();
    }
}

void Recorder::handOff() {
    if (!handle_) return;
    {
        std::lock_guard lock(wakeMutex_);
        pending_ = true;
    }
    wake_.notify_one();
}

void Recorder::makeRoom(int frames) {
    if (!handle_ || !fifo_) return;
    // Waits in 1 ms steps; with 86000 of 88200 frames held, 2200 free is under 4096, so a
    // 4096-frame slice waits. Gives up when no thread runs.
    while (fifo_->capacity() - fifo_->available() < frames && thread_.joinable()) {
        handOff();
        std::unique_lock lock(wakeMutex_);
        drained_.wait_for(lock, std::chrono::milliseconds(1));
    }
}

void Recorder::awaitDelivery() {
    if (!handle_ || !fifo_) return;
    while (fifo_->available() > 0 && thread_.joinable()) {
        handOff();
        std::unique_lock lock(wakeMutex_);
        drained_.wait_for(lock, std::chrono::milliseconds(1));
    }
    // The last block popped may still be on its way to the callback or the file.
    std::lock_guard lock(pumpMutex_);
}

} // namespace corvala::audio
