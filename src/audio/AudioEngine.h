#pragma once
// The program's audio engine: devices, streams, channels, attributes, positions, sample data,
// effects and recording behind one facade with 32-bit handles (0 = none or failure).
//
// Threads. Every public call may be made from the user-interface thread; calls are thread-safe.
// Each initialised device has a reader thread ("read-N" for device N, normal priority) that
// decodes ahead into each channel's read-ahead cache (Channel::kCacheSeconds of audio), and a
// device callback (PortAudio's, or the "No sound" device's pacing thread "pacer-N") that makes
// the sound from the caches: rate conversion, loops, DSP callbacks and effects, volume, pan and
// the master, on buffers allocated beforehand, without a lock, an allocation or a file. Controls
// reach the callback as lock-free orders and are heard in its next buffer. DSP callbacks run
// in the callback; the recording callback runs on the recording thread ("record"). Decode-only
// streams are pulled on the caller's thread.
//
// What a call costs the caller. The callback never waits for a call. Most calls only read or
// store a value or send an order. These do more:
// - streamCreateFile and musicLoad open and probe the file; freeing a stream closes it.
// - play waits for the callback to take the orders sent before (a device buffer or so), then
//   reads the start of the cache itself, so the channel starts on its first sample and linked
//   channels start together.
// - setPosition never waits: a frame inside the cache is heard in the next buffer; one outside
//   it is silence until the reader has read it (a few milliseconds).
// - setDsp, removeDsp, setFx and removeFx wait for the callback to take the new chain (a device
//   buffer or so): once removeDsp returns the callback never runs again.
// - setChannelDevice waits for a render of the old device that is under way (a fraction of
//   one device buffer) so that two devices never play one channel at once; if that render has
//   stalled for 500 ms the channel stays put and the call fails with EngineError::Busy.
// - streamFree and musicFree wait, as removeDsp does, for a render of that stream's device that
//   is running, so that no DSP callback of it runs after they return. The channel's memory is
//   freed at once when no render or reader pass is under way, else by a later call (a stream
//   created or freed, isActive, renderManual) once those passes are over.
//
// Failures. No call throws: a failed call returns its failure value (false, 0, -1, nothing)
// and lastError says why, also when the failure was an exception inside the engine (Memory
// when memory ran out, Unknown otherwise).
//
// Manual clock. An engine created with `EngineOptions::manualClock` opens no hardware and starts
// no threads: every device renders only when `renderManual` asks for frames, and a channel reads
// its file when its cache runs short, so tests and the offline renderer run in audio time,
// sample-exactly.

#include "audio/Effect.h"
#include "audio/EngineTypes.h"
#include "audio/Source.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvala::audio {

struct EngineOptions {
    bool manualClock = false;
    // Sound cards the manual clock pretends to have: card k is output device 1 + k ("Manual
    // card k") and input k - 1 ("Manual input k"), so tests can route a monitor or a microphone
    // without hardware. Only with manualClock.
    int manualCards = 0;
};

struct DeviceInfo {
    std::string name;
    std::string driver;
    bool isDefault = false;
    bool initialised = false;
};

struct ChannelInfo {
    int frequency = 0; // the stream's own sample rate
    int channels = 0;
    std::uint32_t flags = 0;
    bool isModule = false;
    bool cutShort = false; // a long stretch without audio ends the stream before the file ends
};

// A DSP callback: interleaved float frames of the channel, processed in place. It runs in the
// device callback: it must not call the engine, block or allocate.
using DspCallback = std::function<void(float* samples, int frames, int channels)>;

// A recording callback: interleaved 16-bit stereo 44100 Hz frames of the master output, on the
// recording thread (on the manual clock too: renderManual hands each block to it while it
// renders the next, and returns once all it rendered was delivered). Returning false stops the
// recording. It must not call the engine: stopping a recording waits for it.
using RecordCallback = std::function<bool(const std::int16_t* samples, int frames)>;

class Engine;

class AudioEngine {
  public:
    explicit AudioEngine(EngineOptions options = {});
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    static constexpr int kSampleRate = 44100;

    EngineError lastError() const;
    bool manualClock() const;

    // --- Devices -----------------------------------------------------------------------------
    // Device numbers: 0 "No sound", 1 "Default" (the system default, also reachable as -1),
    // then the sound card outputs.
    std::optional<DeviceInfo> deviceInfo(int device) const;
    bool init(int device, int sampleRate = kSampleRate, std::uint32_t flags = 0);
    bool free();                // frees the current device and every channel on it
    bool setDevice(int device); // the current device for the calls that follow
    int currentDevice() const;
    bool setConfig(ConfigOption option, int value);
    // The current device opens again with the configuration set since (a new buffer); its
    // channels go on from where they were after a gap of about a buffer. A device that will
    // not open so opens again as it was, and the call fails.
    bool reopen();
    int config(ConfigOption option) const;
    bool start();                 // resumes the current device's output
    bool stop();                  // stops the output and every channel on it
    bool pause();                 // pauses the output; channels keep their state
    bool setVolume(float volume); // the current device's master volume, 0..1
    float volume() const;         // -1 when no device is current
    float cpu() const;            // mixing load in percent of real time
    // Buffers the device's callback was late with (the card ran dry) since it was initialised;
    // 0 for a device that is not initialised. Made for the heartbeat to poll.
    std::uint64_t underruns(int device) const;
    // The longest the device's callback took to make one buffer since it was initialised, in
    // ms (0 on the manual clock, which has no callback): the mix's share of a late buffer.
    double longestRenderMs(int device) const;

    // Renders `frames` frames on every initialised device (manual clock only). The output of
    // `device` (stereo interleaved) is appended to `output` when it is given.
    bool renderManual(int frames, int device = kDefaultDevice,
                      std::vector<float>* output = nullptr);
    // What a manual card's input hears next (stereo interleaved), mixed into the output as a
    // microphone while that input is on (manual clock only; false when no manual input is on).
    bool pushManualInput(const float* samples, int frames);

    // --- Streams -------------------------------------------------------------------------------
    Handle streamCreateFile(const std::string& path, std::uint32_t flags);
    Handle musicLoad(const std::string& path, std::uint32_t flags, int frequency = 0);
    bool streamFree(Handle channel);
    bool musicFree(Handle channel);
    std::optional<ChannelInfo> channelInfo(Handle channel) const;
    std::optional<Id3v1Block> id3v1Tag(Handle channel) const;

    // --- Channel control -------------------------------------------------------------------
    // Reads the start of the channel's cache on the caller first (see "What a call costs").
    bool play(Handle channel, bool restart = false);
    bool stopChannel(Handle channel);
    bool pauseChannel(Handle channel);
    Activity isActive(Handle channel) const;
    bool setChannelDevice(Handle channel, int device);
    int channelDevice(Handle channel) const; // -1 when the handle is bad
    // Every stream playing on device `from` goes on, from the frame being heard, on device `to`
    // (both initialised), and a recording or microphone of `from` with them: a change of sound
    // card that the music goes through.
    bool moveChannels(int from, int to);
    bool setLink(Handle channel, Handle other);
    bool removeLink(Handle channel, Handle other);

    // --- Attributes ----------------------------------------------------------------------------
    bool setAttribute(Handle channel, Attribute attribute, float value);
    std::optional<float> attribute(Handle channel, Attribute attribute) const;
    bool slideAttribute(Handle channel, Attribute attribute, float value, int timeMs);
    bool isSliding(Handle channel, Attribute attribute) const;
    // Blocks the channel could not play because the reader had not decoded them in time (not
    // counting the silence after a seek outside the cache); 0 for a bad handle.
    std::uint64_t dryBlocks(Handle channel) const;

    // --- Positions (bytes of the channel's own sample format) ------------------------------
    std::int64_t length(Handle channel) const;   // -1 on failure
    std::int64_t position(Handle channel) const; // -1 on failure
    bool setPosition(Handle channel, std::int64_t bytes);
    double bytesToSeconds(Handle channel, std::int64_t bytes) const;   // negative on failure
    std::int64_t secondsToBytes(Handle channel, double seconds) const; // -1 on failure

    // --- Loops ---------------------------------------------------------------------------------
    // The channel plays `region` over and over: where the next produced frame would reach the
    // loop end, the decoder goes back to the loop begin, so the seam lands on its frame whatever
    // the buffering and the frequency, with a crossfade of LoopSeam::kCrossfadeMs against
    // clicks. A channel already past the end plays on; nothing ends the loop. Positions stay
    // inside the loop once it wrapped. Fails with Parameter when the region is not inside
    // 0..length with the end after the begin by kMinLoopMs at least.
    static constexpr int kMinLoopMs = 10;
    bool setLoop(Handle channel, std::optional<LoopRegion> region);
    // How many times the channel's heard audio has wrapped back to a loop begin (0 on failure).
    std::uint64_t loopWraps(Handle channel) const;

    // --- Sample data ---------------------------------------------------------------------------
    // Decode streams: up to `length` bytes of samples (kDataFloat for float from a 16-bit stream).
    // Playing channels: kDataFft2048 fills 1024 magnitudes of what is being heard.
    // Returns the bytes written, or -1 on failure (including the end of a decode stream).
    std::int64_t getData(Handle channel, void* buffer, std::uint32_t length);
    // Peak of the last ~20 ms: left in the low 16 bits, right in the high 16 bits (0..32768).
    // On a decode stream it decodes (consumes) those 20 ms. 0xFFFFFFFF on failure.
    std::uint32_t level(Handle channel);

    // --- Effects --------------------------------------------------------------------------------
    // Higher priority runs first; equal priorities run in the order they were set. On a channel
    // that has already made audio, a callback or effect set fades in over a few milliseconds
    // and a removed effect fades out likewise (DspChain), so switching never clicks; a removed
    // callback never runs again once removeDsp returns, and the step it leaves is smoothed out.
    Handle setDsp(Handle channel, DspCallback callback, int priority);
    bool removeDsp(Handle channel, Handle dsp);
    Handle setFx(Handle channel, EffectType type, int priority);
    bool removeFx(Handle channel, Handle fx);
    bool setFxParameters(Handle fx, const EffectParams& params);
    std::optional<EffectParams> fxParameters(Handle fx) const;

    // --- Recording -----------------------------------------------------------------------------
    // Inputs are the sound card inputs; the recording always captures the master output of
    // the first output device (decks, jingles and the microphone mixed in).
    bool recordInit(int device = kDefaultDevice);
    bool recordFree();
    bool recordSetDevice(int device);
    std::optional<std::string> recordInputName(int input) const;
    // Input state: kInputOff when off, plus the level 0..100 in the low bits; -1 on failure.
    std::int64_t recordInput(int input, float* volume = nullptr) const;
    // flags: kInputOn / kInputOff (or 0 to keep), volume 0..1 or -1 to keep. input -1 = master.
    bool recordSetInput(int input, std::uint32_t flags, float volume);
    Handle recordStart(int sampleRate, int channels, std::uint32_t flags, RecordCallback callback);
    // Records into a 16-bit stereo 44100 Hz WAV file at `path`, written on the recording thread
    // (0 with Write when the file cannot be created). A write that fails (a full disk) stops
    // the recording: the file keeps, as a valid WAV, what was written before, isActive says
    // Stopped, and stopping the recording fails with Write.
    Handle recordStartFile(const std::string& path, std::uint32_t flags);
    // Why the current or last recording failed: Write when its file could not be written,
    // Ok while all is well. Made for the heartbeat to poll: it only reads a value.
    EngineError recordError() const;

  private:
    std::unique_ptr<Engine> engine_;
};

} // namespace corvala::audio
