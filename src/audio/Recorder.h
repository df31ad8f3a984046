#pragma once
// Recording and the microphone. A recording captures the master output of one device: the
// device callback pushes its output into a FIFO, and the recording thread (or, on the manual
// clock, the render call itself) converts it to 16-bit stereo and hands it to the callback.
// The inputs are the sound card inputs; the one switched on is mixed into the output device.

#include "audio/AudioEngine.h"
#include "audio/Device.h"
#include "audio/FrameFifo.h"
#include "audio/RecordFile.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvala::audio {

class Recorder {
  public:
    ~Recorder();

    // --- inputs ---
    bool init(bool hardware); // lists the sound card inputs (none on the manual clock)
    void free();
    bool initialised() const { return initialised_; }
    int inputCount() const { return static_cast<int>(inputs_.size()); }
    std::optional<std::string> inputName(int input) const;
    std::int64_t inputState(int input, float* volume) const;
    // Switches an input on or off and sets its level; the input that is on feeds `output`.
    bool setInput(int input, std::uint32_t flags, float volume, Device* output);
    void detachOutput(Device* output); // the device is going away

    // --- recording ---
    bool start(Handle handle, RecordCallback callback, bool paused, Device* output, bool manual);
    // Records into `file`; a write that fails stops the recording (see failure).
    bool startFile(Handle handle, std::unique_ptr<RecordFile> file, bool paused, Device* output,
                   bool manual);
    Handle handle() const { return handle_; }
    bool play();
    bool pause();
    void stop();
    Activity activity() const;
    // Why the last recording stopped by itself or could not complete its file: Write after a
    // failed write, Ok otherwise. Set by the recording thread, read by any.
    EngineError failure() const { return failure_.load(); }
    void pump(); // hands what the FIFO holds to the callback

  private:
    struct Input {
        std::string name;
        int hardwareIndex = -1;
        bool on = false;
        float volume = 1.0f;
    };
    void openInput(int input, Device* output);
    void closeInput();
    void begin(Handle handle, bool paused, Device* output, bool manual);
    bool deliver(const std::int16_t* samples, int frames);
    void recordLoop();

    bool initialised_ = false;
    bool hardware_ = false;
    std::vector<Input> inputs_;
    void* inputStream_ = nullptr; // PaStream of the input that is on
    std::unique_ptr<FrameFifo> inputFifo_;
    Device* inputOutput_ = nullptr;

    std::mutex pumpMutex_;
    Handle handle_ = 0;
    RecordCallback callback_;
    std::unique_ptr<RecordFile> file_;
    std::atomic<EngineError> failure_{EngineError::Ok};
    std::unique_ptr<FrameFifo> fifo_;
    Device* source_ = nullptr;
    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> running_{false};
    std::vector<float> floats_;
    std::vector<std::int16_t> pcm_;
};

} // namespace corvala::audio
