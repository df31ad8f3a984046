#include "deck/DeckStreams.h"

#include "audio/AudioEngine.h"

#include <filesystem>

namespace corvala::deck {

bool fileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

void freeStream(audio::AudioEngine& engine, audio::Handle& handle) {
    if (!handle) return;
    engine.stopChannel(handle);
    if (!engine.streamFree(handle)) engine.musicFree(handle);
    handle = 0;
}

} // namespace corvala::deck
