#pragma once
// Small helpers the deck operations share for files and streams.

#include "audio/EngineTypes.h"

#include <string>

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::deck {

// How the decks open a file as a tracker module when it is not a stream.
inline constexpr std::uint32_t kModuleFlags =
    audio::kMusicPrescan | audio::kMusicPosReset | audio::kMusicRamps;

bool fileExists(const std::string& path);

// Stops and frees a stream or a module, and clears the handle.
void freeStream(audio::AudioEngine& engine, audio::Handle& handle);

} // namespace corvala::deck
