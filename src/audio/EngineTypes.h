#pragma once
// Handles, flags, attribute codes and error codes of the audio engine. The numeric values
// follow the published values of the audio library the program was first written against,
// because settings, presets and the program's own code pass them around as plain numbers.

#include <cstdint>

namespace corvala::audio {

// A 32-bit handle to a stream, module, DSP callback, effect or recording; 0 means none or failure.
using Handle = std::uint32_t;

// Stream and module flags.
inline constexpr std::uint32_t kSample8Bits = 0x1;
inline constexpr std::uint32_t kSampleMono = 0x2;
inline constexpr std::uint32_t kSampleSoftware = 0x10;
inline constexpr std::uint32_t kSampleFloat = 0x100;
inline constexpr std::uint32_t kStreamAutoFree = 0x40000;
inline constexpr std::uint32_t kStreamDecode = 0x200000;
inline constexpr std::uint32_t kMusicRamps = 0x400;
inline constexpr std::uint32_t kMusicPosReset = 0x8000;
inline constexpr std::uint32_t kMusicPrescan = 0x20000;

// Device init flag (accepted and ignored: latency is always measured).
inline constexpr std::uint32_t kDeviceLatency = 0x100;

// Channel attributes.
enum class Attribute { Frequency = 1, Volume = 2, Pan = 3 };

// A loop of a channel, in bytes of its own sample format: it plays [begin, end) over and over.
struct LoopRegion {
    std::int64_t beginBytes = 0;
    std::int64_t endBytes = 0;
    friend bool operator==(const LoopRegion&, const LoopRegion&) = default;
};

// Channel activity.
enum class Activity { Stopped = 0, Playing = 1, Stalled = 2, Paused = 3 };

// Configuration options.
// ResampleQuality: 0 linear interpolation, 1 band-limited (default); applies to channels
// created afterwards.
// Buffer is the device buffer in ms, DeviceBuffer the same in frames (128 to 4096); both hold
// for devices initialised after they are set.
enum class ConfigOption {
    Buffer = 0,
    UpdatePeriod = 1,
    FloatDsp = 9,
    ResampleQuality = 43,
    DeviceBuffer = 0x10000, // frames, kMinBufferFrames..kMaxBufferFrames
    OutputRate = 0x10001    // the sound card's rate in Hz: one of kOutputRates
};

// The rates a sound card may run at; the mix itself is always made at 44100 Hz and converted.
inline constexpr int kOutputRates[] = {44100, 48000, 96000};

// Data requests for getData: a byte count, optionally or'ed with one of these.
inline constexpr std::uint32_t kDataFft2048 = 0x80000003;
inline constexpr std::uint32_t kDataFloat = 0x40000000;

// Tag request for getTags.
inline constexpr int kTagId3 = 0;

// Recording flags and input states.
inline constexpr std::uint32_t kRecordPause = 0x8000;
inline constexpr std::uint32_t kInputOff = 0x10000;
inline constexpr std::uint32_t kInputOn = 0x20000;

// Built-in effect types.
enum class EffectType { Chorus = 0, Echo = 3, ParamEq = 7 };

// Device numbers with a fixed meaning.
inline constexpr int kNoSoundDevice = 0;
inline constexpr int kDefaultDevice = -1;

// Why the last call failed.
enum class EngineError {
    Ok = 0,
    Memory = 1,        // out of memory
    FileOpen = 2,      // the file could not be opened (missing, a folder, unreadable)
    Driver = 3,        // no working driver for the device
    Handle = 5,        // the handle is not valid (never was, or was freed)
    Format = 6,        // unsupported sample format or channel layout
    Position = 7,      // position outside the stream
    Init = 8,          // the device was not initialised
    Start = 9,         // the device could not be started
    Already = 14,      // the device is already initialised
    NotAudio = 41,     // the file is not audio this engine can decode (empty, text, corrupt)
    Codec = 44,        // audio in a codec that no decoder here reads
    Protected = 49,    // audio encrypted by its seller (DRM): nothing can decode it without the key
    Device = 23,       // no such device
    NotAvailable = 37, // the request is not available on this handle
    Busy = 46,         // the device is busy (used by another program)
    Write = 33,        // the file could not be created or written (a full disk, no permission)
    Parameter = 20,    // an illegal parameter
    Ended = 45,        // the stream has ended
    Unknown = -1,
};

// A short English description of an error code, for messages.
const char* describe(EngineError error);

} // namespace corvala::audio
