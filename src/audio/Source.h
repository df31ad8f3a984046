#pragma once
// A decoder of one audio file: frames of float samples at the file's own rate and channel count.
// A Source is used by one thread at a time; the engine serialises access to it.

#include "audio/EngineTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace corvala::audio {

class Source {
  public:
    virtual ~Source() = default;

    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    // Total frames, known at open time from the file's headers (or a scan of frame headers).
    virtual std::int64_t lengthFrames() const = 0;
    // True when decoding stops before the end of the file: a long stretch of it holds no audio
    // (a good start followed by zeros), so the rest was left out.
    virtual bool cutShort() const { return false; }
    // Reads up to `frames` frames of interleaved float samples; returns the frames read.
    // Fewer than asked means the end of the stream, or a file that became unreadable.
    virtual std::int64_t read(float* interleaved, std::int64_t frames) = 0;
    // Moves to `frame` (0 <= frame <= lengthFrames()); false when the decoder cannot go there.
    virtual bool seek(std::int64_t frame) = 0;
};

// Opens an audio file: WAV, AIFF, FLAC, Ogg Vorbis and Opus through libsndfile, MP1/MP2/MP3
// through libmpg123 (exact gapless lengths from the frame headers, accurate seeks).
// Returns null and sets `error` (FileOpen or NotAudio) when the file cannot be decoded.
std::unique_ptr<Source> openFileSource(const std::string& path, EngineError& error);

// Opens a tracker module (MOD, XM, IT, S3M, MTM, UMX, MO3 ...) through libopenmpt, rendered
// as stereo at `sampleRate`. Returns null and sets `error` when it is not a module.
std::unique_ptr<Source> openModuleSource(const std::string& path, int sampleRate,
                                         EngineError& error);

using Id3v1Block = std::array<unsigned char, 128>;

// The last 128 bytes of the file when they begin with "TAG" (any case); otherwise nothing.
std::optional<Id3v1Block> readId3v1Block(const std::string& path);

} // namespace corvala::audio
