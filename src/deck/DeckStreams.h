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

// Where the channel's file lies on the deck's time. A tempo change plays a stretched excerpt, or
// the whole track stretched, in the track's place: second t of the channel is second
// `startSec + t × deckPerChannel` of the deck's time (what its length, displays and points
// count in), and a second of the deck's time is `sourcePerDeck` seconds of the source file, which
// the reversed copy holds. The source file itself is {0, 1, 1}.
struct Timeline {
    double startSec = 0;
    double deckPerChannel = 1;
    double sourcePerDeck = 1;

    double deckSeconds(double channelSec) const { return startSec + channelSec * deckPerChannel; }
    double channelSeconds(double deckSec) const { return (deckSec - startSec) / deckPerChannel; }
    // How much more music of the source file a second of the channel holds: the rate the
    // reversed copy plays at for the same music per second.
    double sourcePerChannel() const { return deckPerChannel * sourcePerDeck; }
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

    // How the channel's file lies on the deck's time. Opening the track anew resets it.
    const Timeline& timeline() const { return timeline_; }
    // A new file in the channel: the reversed copy's rate follows its tempo.
    void setTimeline(const Timeline& timeline);
    // Where the main channel is heard, in seconds of the deck's time.
    double heardSeconds() const;

    // Seeks the main channel, and the monitor channel while monitoring, to `seconds` of the
    // deck's time.
    void seek(double seconds);
    // Sets an attribute on the main channel, and on the monitor channel while monitoring.
    void setAttribute(audio::Attribute attribute, float value);
    // The engine loops the main channel, and the monitor channel while monitoring, over `loop`
    // in the deck's time (nothing: no loop), or not at all when it cannot loop that region.
    void setLoop(std::optional<LoopSeconds> loop);
    // The main channel wrapped back to its loop begin since the last call.
    bool loopWrapped();
    // The level the deck plays at: on the main channel and on the reversed one, if any.
    void setVolume(float volume);
    // The reversed copy and its monitor twin at the speed of a main channel playing at `hz`
    // (0: its own rate): the copy holds the source file, so it runs faster by the tempo change
    // the channel's file carries, and the music moves at the same pace in either direction.
    void setReverseFrequency(float hz);

    // The deck's own: opening and freeing. A failed open leaves the handle 0.
    // Float samples first, then plain samples, then the file as a tracker module. The channel
    // plays the track itself: the timeline goes back to the source file's.
    void openChannel(const std::string& path, bool mono, std::uint32_t extraFlags);
    // The monitor twin on `monitorDevice`; the engine's current device goes back to `outputDevice`.
    void openMonitor(const std::string& path, bool mono, int monitorDevice, int outputDevice);
    // The main channel's twin on `monitorDevice` for a deck that already plays or stands
    // ready: the channel's own file (a stretched one after a tempo change) at the frame being
    // heard, with its speed and loop, playing when it plays. False without a main channel or
    // when the file cannot be opened.
    bool openMonitorTwin(int monitorDevice, int outputDevice);
    // Decode-only, to measure the file.
    void openProbe(const std::string& path, bool mono);
    // The main channel (and its monitor twin while monitoring) swapped for `path`, which lies on
    // the deck's time as `timeline` says, at `seconds` of that file,
    // taking the old one's volume and frequency and, when `play`, sounding before the old one
    // stops, so nothing is heard between them. A file that cannot be opened keeps the old one:
    // false.
    bool replaceChannel(const std::string& path, const Timeline& timeline, bool mono,
                        std::uint32_t extraFlags, double seconds, bool play, int monitorDevice,
                        int outputDevice);
    void freeChannel() { free(channel_); }
    void freeMonitor() { free(monitor_); }
    void freeProbe() { free(probe_); }
    // The reversed copy of the track as a float stream, and its monitor twin while monitoring
    // (on `monitorDevice`; the engine's current device goes back to `outputDevice`), at the
    // speed of the main channel.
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
    void applyReverseFrequency();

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
    Timeline timeline_;
    std::string channelPath_; // the file the main channel plays
    bool channelMono_ = false;
    std::optional<LoopSeconds> loop_; // the loop last given, for a twin opened later
    float reverseHz_ = 0; // the main channel's speed the reversed copy follows; 0: its own
};

} // namespace corvala::deck
