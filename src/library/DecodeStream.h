#pragma once
// A decode-only stream of any file the decks can play, freed when it goes out of scope. Tracker
// modules open only through the engine's module load, as the decks play them: a file measured
// or decoded only as a plain stream would take a module for a file that fails to open.
// Any thread: decoding happens on the caller's thread.

#include "audio/AudioEngine.h"

#include <cstdint>
#include <string>

namespace corvala::library {

class DecodeStream {
  public:
    DecodeStream(audio::AudioEngine& engine, const std::string& path, std::uint32_t flags = 0)
        : engine_(engine), handle_(engine.streamCreateFile(path, flags | audio::kStreamDecode)) {
        if (handle_ != 0) return;
        error_ = engine.lastError();
        handle_ = engine.musicLoad(path, flags | audio::kStreamDecode | audio::kMusicPrescan);
        isModule_ = handle_ != 0;
        if (isModule_) error_ = audio::EngineError::Ok;
    }
    ~DecodeStream() {
        if (handle_ == 0) return;
        engine_.stopChannel(handle_);
        isModule_ ? engine_.musicFree(handle_) : engine_.streamFree(handle_);
    }
    DecodeStream(const DecodeStream&) = delete;
    DecodeStream& operator=(const DecodeStream&) = delete;

    audio::Handle handle() const { return handle_; } // 0 when the file cannot be opened
    // Why the file did not open as a stream (a module's loader says less).
    audio::EngineError error() const { return error_; }

  private:
    audio::AudioEngine& engine_;
    audio::Handle handle_;
    bool isModule_ = false;
    audio::EngineError error_ = audio::EngineError::Ok;
};

} // namespace corvala::library
