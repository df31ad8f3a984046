// AudioEngine: recording and the microphone input.
#include "audio/Engine.h"

namespace corvala::audio {

// The argument is ignored, and the recorder can be initialised only once.
bool AudioEngine::recordInit(int) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    if (e.recorder.initialised()) return e.fail(EngineError::Already);
    e.recorder.init(e.portAudioReady, e.options.manualCards);
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::recordFree() try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    if (!e.recorder.initialised()) return e.fail(EngineError::Init);
    // Recording is stopped before the recorder is freed.
    e.recorder.stop();
    e.recorder.free();
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::recordSetDevice(int) {
    std::lock_guard lock(engine_->mutex);
    // The device argument is ignored. This only reports whether the recorder is initialised.
    return engine_->recorder.initialised() ? engine_->ok() : engine_->fail(EngineError::Init);
}

std::optional<std::string> AudioEngine::recordInputName(int input) const try {
    std::lock_guard lock(engine_->mutex);
    auto name = engine_->recorder.inputName(input);
    if (!name) engine_->error = EngineError::Parameter;
    return name;
} catch (...) {
    return engine_->caught(std::nullopt);
}

std::int64_t AudioEngine::recordInput(int input, float* volume) const {
    std::lock_guard lock(engine_->mutex);
    auto state = engine_->recorder.inputState(input, volume);
    // A negative state means the input number was not valid. `volume` is passed straight through
    // to the recorder.
    if (state < 0) engine_->error = EngineError::Parameter;
    return state;
}

bool AudioEngine::recordSetInput(int input, std::uint32_t flags, float volume) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    if (!e.recorder.initialised()) return e.fail(EngineError::Init);
    // Passes the current output device, which may be null.
    if (!e.recorder.setInput(input, flags, volume, e.currentDevice()))
        return e.fail(EngineError::Parameter);
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

namespace {
// The output a new recording taps, or null with the error set.
Device* recordedOutput(Engine& e) {
    // Needs both an initialised recorder and a current output device. Either one missing gives
    // Init.
    Device* output = e.recorder.initialised() ? e.currentDevice() : nullptr;
    if (!output) e.error = EngineError::Init;
    return output;
}
} // namespace

Handle AudioEngine::recordStart(int sampleRate, int channels, std::uint32_t flags,
                                RecordCallback callback) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    Device* output = recordedOutput(e);
    if (!output) return 0;
    // Any other rate, channel count or a missing callback is refused before a handle is allocated.
    if (sampleRate != kSampleRate || channels != 2 || !callback) {
        e.error = EngineError::Format; // recordings are 16-bit stereo 44100 Hz
        return 0;
    }
    const Handle handle = e.newHandle();
    // Only the kRecordPause bit of `flags` is used, and it starts the recording paused.
    e.recorder.start(handle, std::move(callback), flags & kRecordPause, output,
                     e.options.manualClock);
    e.ok();
    return handle;
} catch (...) {
    return engine_->caught(0);
}

Handle AudioEngine::recordStartFile(const std::string& path, std::uint32_t flags) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    Device* output = recordedOutput(e);
    if (!output) return 0;
    EngineError error = EngineError::Ok;
    // On failure, create's own error reason becomes the engine's error.
    auto file = RecordFile::create(path, error);
    if (!file) {
        e.error = error;
        return 0;
    }
    const Handle handle = e.newHandle();
    e.recorder.startFile(handle, std::move(file), flags & kRecordPause, output,
                         e.options.manualClock);
    e.ok();
    return handle;
} catch (...) {
    return engine_->caught(0);
}

EngineError AudioEngine::recordError() const {
    // Read without taking the engine mutex.
    return engine_->recorder.failure();
}

} // namespace corvala::audio
