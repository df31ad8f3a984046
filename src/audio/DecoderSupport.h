#pragma once
// Shared by the decoders behind openFileSource and openModuleSource; not for other callers.

#include "audio/Source.h"

#include <cstdint>
#include <memory>
#include <string>

namespace corvala::audio::detail {

// True when `path` is a readable, non-empty regular file. Otherwise sets `error`: FileOpen
// for a missing, unreadable or non-regular path, NotAudio for an empty file.
bool checkReadableFile(const std::string& path, std::uintmax_t& size, EngineError& error);

enum class MpegStart {
    None,   // neither an ID3v2 tag nor an MPEG audio frame header
    Tagged, // an ID3v2 tag, which a few other formats carry too
    Frame,  // an MPEG audio frame header
};

// What the first bytes of the file say about MPEG audio.
MpegStart mpegStart(const std::string& path);

// Opens an MPEG audio file (MP1/MP2/MP3) with libmpg123, with gapless trimming and the length
// counted from the frame headers. Returns null and sets `error` when nothing decodes.
std::unique_ptr<Source> openMp3Source(const std::string& path, EngineError& error);

// Opens what libavformat reads (AAC and ALAC in MP4/M4A, ADTS AAC, WMA, ...) with FFmpeg's
// decoders, lengths from the container. Tracker modules are left to their own decoder. Returns
// null and sets `error` (NotAudio) when nothing decodes.
std::unique_ptr<Source> openFfmpegSource(const std::string& path, EngineError& error);

} // namespace corvala::audio::detail
