#pragma once
// Recording and the microphone. A recording captures the master output of one device: the
// device callback pushes its output into a FIFO, and the recording thread converts it to 16-bit
// stereo and hands it to the callback or the file. On the manual clock the render call wakes
// that thread after every slice it renders and waits for it only at its end, so the recording
// costs the render what it costs the device callback live: a block copy.
// The inputs are the sound card inputs; the one switched on is mixed into the output device.

#include "audio/AudioEngine.h"
#include "audio/Device.h"
#include "audio/FrameFifo.h"
#include "audio/RecordFile.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvala::audio {

class Recorder {
  public:
    // The manual clock's slice: what the recording thread takes while the next one renders.
    static constexpr int kHandOffFrames = 4096;

    ~Recorder();

    // --- inputs ---
    // Lists the sound card inputs; on the manual clock, one input per pretended card.
    bool init(bool hardware, int manualCards);
    void free();
    bool initialised() const { return initialised_; }
    int inputCount() const { return static_cast<int>(inputs_.size()); }
    std::optional<std::string> inputName(int input) const;
    std::int64_t inputState(int input, float* volume) const;
    // Switches an input on or off and sets its level; the input that is on feeds `output`.
    bool setInput(int input, std::uint32_t flags, float volume, Device* output);
    void detachOutput(Device* output); // the device is going away
    // The recording and the microphone follow the output to another device.
    void moveOutput(Device* from, Device* to);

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

    // --- manual clock (the render call's thread) ---
    void makeRoom(int frames); // waits until the FIFO can take `frames` more
    void handOff();            // wakes the recording thread for what was rendered
    void awaitDelivery();      // returns once everything rendered so far was delivered
    // The next frames of the manual input that is on; false when none is.
    bool pushManualInput(const float* samples, int frames);

  private:
    struct Input {
        std::string name;
        int hardwareIndex = -1;
        bool on = false;
        float volume = 1.0f;
        bool manual = false;
    };
    void openInput(int input, Device* output);
    void closeInput();
    void begin(Handle handle, bool paused, Device* output, bool manual);
    bool deliver(const std::int16_t* samples, int frames);
    void recordLoop();
    bool inputManual_ = false; // the input that is on is a manual card's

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
    std::mutex wakeMutex_;
    std::condition_variable wake_, drained_;
    bool pending_ = false; // guarded by wakeMutex_
    std::vector<float> floats_;
    std::vector<std::int16_t> pcm_;
};

} // namespace corvala::audio
