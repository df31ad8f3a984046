#pragma once
// A deck's streams: the main channel, its twin on the monitor device, the reversed pair and the
// decode-only probe used while loading. The deck opens and frees them; everyone else acts on
// them through the functions here, which hold the one rule each caller would otherwise repeat:
// what is done to the main channel is done to the monitor channel too while monitoring is on.
// User-interface thread only.

#include "audio/EngineTypes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::deck {

// How the decks open a file as a tracker module when it is not a stream.
inline constexpr std::uint32_t kModuleFlags =
    audio::kMusicPrescan | audio::kMusicPosReset | audio::kMusicRamps;

bool fileExists(const std::string& path);

// A loop in seconds of the track: [begin, end).
struct LoopSeconds {
    double beginSec = 0;
    double endSec = 0;
};

class DeckStreams {
  public:
    // `monitoring` is the program's monitor switch, read at each call.
    DeckStreams(audio::AudioEngine& engine, const bool& monitoring)
        : engine_(engine), monitoring_(monitoring) {}
    DeckStreams(const DeckStreams&) = delete;
    DeckStreams& operator=(const DeckStreams&) = delete;

    // The handles, for questions to the engine (0 = none).
    audio::Handle channel() const { return channel_; }
    audio::Handle monitorChannel() const { return monitor_; }
    audio::Handle reverseChannel() const { return reverse_; }
    audio::Handle reverseMonitorChannel() const { return reverseMonitor_; }
    audio::Handle probe() const { return probe_; }
    // Why the last openProbe() opened nothing: the stream's reason, not the module loader's.
    audio::EngineError probeError() const { return probeError_; }

    bool monitoring() const { return monitoring_; }
    // The main channel's state; Stopped when there is none.
    audio::Activity activity() const;
    // The main channel or the reversed one is playing.
    bool sounding() const;

    // Seeks the main channel, and the monitor channel while monitoring.
    void seek(double seconds);
    // Sets an attribute on the main channel, and on the monitor channel while monitoring.
    void setAttribute(audio::Attribute attribute, float value);
    // The engine loops the main channel, and the monitor channel while monitoring, over `loop`
    // (nothing: no loop), or not at all when it cannot loop that region.
    void setLoop(std::optional<LoopSeconds> loop);
    // The main channel wrapped back to its loop begin since the last call.
    bool loopWrapped();
    // The level the deck plays at: on the main channel and on the reversed one, if any.
    void setVolume(float volume);

    // The deck's own: opening and freeing. A failed open leaves the handle 0.
    // Float samples first, then plain samples, then the file as a tracker module.
    void openChannel(const std::string& path, bool mono, std::uint32_t extraFlags);
    // The monitor twin on `monitorDevice`; the engine's current device goes back to `outputDevice`.
    void openMonitor(const std::string& path, bool mono, int monitorDevice, int outputDevice);
    // Decode-only, to measure the file.
    void openProbe(const std::string& path, bool mono);
    // The main channel (and its monitor twin while monitoring) swapped for `path` at `seconds`,
    // taking the old one's volume and frequency and, when `play`, sounding before the old one
    // stops, so nothing is heard between them. A file that cannot be opened keeps the old one:
    // false.
    bool replaceChannel(const std::string& path, bool mono, std::uint32_t extraFlags,
                        double seconds, bool play, int monitorDevice, int outputDevice);
    void freeChannel() { free(channel_); }
    void freeMonitor() { free(monitor_); }
    void freeProbe() { free(probe_); }
    // The reversed copy of the track as a float stream, and its monitor twin while monitoring
    // (on `monitorDevice`; the engine's current device goes back to `outputDevice`).
    void openReverse(const std::string& copyPath, bool mono, int monitorDevice, int outputDevice);
    void freeReverse() {
        free(reverse_);
        free(reverseMonitor_);
    }
    // Every stream the deck plays on: main, monitor and the reversed pair.
    void freePlaying();
    // Stops every stream of the deck without freeing it.
    void stopAll();

  private:
    void free(audio::Handle& handle);
    void loopOne(audio::Handle handle, std::optional<LoopSeconds> loop);
    void takeOver(audio::Handle from, audio::Handle to, double seconds);

    audio::AudioEngine& engine_;
    const bool& monitoring_;
    audio::Handle channel_ = 0;
    audio::Handle monitor_ = 0;
    audio::Handle probe_ = 0;
    audio::EngineError probeError_ = audio::EngineError::Ok;
    audio::Handle reverse_ = 0;
    audio::Handle reverseMonitor_ = 0;
    audio::Handle wrapsOf_ = 0; // the channel whose wraps wrapsSeen_ counts
    std::uint64_t wrapsSeen_ = 0;
};

} // namespace corvala::deck
