#pragma once
// The temporary WAV files the stretch tool reads: a deck's track decoded to PCM behind a
// 44-byte header. Any thread may write one: it decodes through a stream of its own.

#include "audio/EngineTypes.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::tempo {

inline constexpr std::uint32_t kHeaderBytes = 44;

struct WavFormat {
    int channels = 2;
    int sampleRate = 44100;
    int bitsPerSample = 16;
};

// The 44-byte PCM header for `dataBytes` of samples.
std::array<char, kHeaderBytes> wavHeader(const WavFormat& format, std::uint32_t dataBytes);
// The format a decode stream delivers its samples in.
WavFormat wavFormatOf(audio::AudioEngine& engine, audio::Handle stream);

enum class WavMode { Excerpt, Whole };

struct TempWavRequest {
    std::string source; // the track
    std::string target; // the temporary WAV
    bool mono = false;
    WavMode mode = WavMode::Excerpt;
    double startSec = 0;     // excerpt only
    int excerptSeconds = 30; // excerpt only
    int deckNumber = 1;      // deck 2 says a little more in the caption
    // When set, handed each window caption of the write in turn, on the writing thread ("Opening
    // …", "Writing wave header", "Done all N %", …); an empty text, once the file is complete,
    // gives the caption back.
    std::function<void(const std::string& caption)> caption{};
    // When set, also handed every byte of the file as it is written, the header first with the
    // sizes the decoder expects: a reader on a pipe starts before the file is complete. False
    // from it stops the write.
    std::function<bool(const char* data, std::size_t size)> feed{};
};

struct TempWavResult {
    bool ok = false;
    std::string error;          // why nothing was written
    std::int64_t dataBytes = 0; // PCM bytes behind the header
    double seconds = 0;         // the audio they hold
};

// The file appears under its name only once it is complete: a failed or cancelled write leaves
// no file that the tool could read half-written.
TempWavResult writeTempWav(audio::AudioEngine& engine, const TempWavRequest& request,
                           const std::atomic<bool>& cancel);

} // namespace corvala::tempo
