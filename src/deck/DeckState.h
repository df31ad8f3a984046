#pragma once
// The state of one deck: its streams, the loaded track's facts and texts, the mix and loop
// points, the transport and the time display. Two instances live in the DeckContext; what
// differs between deck 1 and deck 2 is data (DeckIdentity), never code.

#include "audio/EngineTypes.h"
#include "deck/DeckStreams.h"
#include "deck/TrackCover.h"

#include <array>
#include <cstdint>
#include <string>

namespace corvala::deck {

enum class Transport { Stopped, Playing, Paused };

// Which point a plain click on the deck's waveform sets ("P", "M" and "L").
enum class ClickTarget { Play, Mix, Loop };

// The texts, flags and codes that make a deck deck 1 or deck 2.
struct DeckIdentity {
    int number;                // 1 or 2
    const char* missingSuffix; // after the path when the file is missing
    const char* playsText;     // after the title in the status line
    const char* pauseText;
    const char* stopText;
    const char* loadedText;    // after the title when a deck loads and none plays
    std::uint32_t streamFlags; // added to the output stream's flags
    int logPlay, logStop, logResume, logPause;
    // Its function key shows the platter's new state before it plays or resumes, not after.
    bool platterBeforeTransport;
};

const DeckIdentity& deckIdentity(int number);

struct DeckState {
    DeckState(int number, audio::AudioEngine& engine, const bool& monitoring)
        : id(deckIdentity(number)), streams(engine, monitoring) {}

    const DeckIdentity& id;
    DeckStreams streams;

    // The loaded track.
    std::string filePath;
    std::string title, platterLabel, artist, album, year, genre, comment;
    // From the file's tags, read after the load (CoverReader): none until then.
    QImage cover;
    std::string key;
    CoverReader coverReader;
    std::int32_t lengthMs = 0;
    std::string lengthText;
    float freqRoot = 0;
    std::string freqText;
    std::string channelsText;
    float bpmRoot = 0;
    std::string bpmText = "000";
    std::string tempoRootText = "tempo root";

    // Mix, position and loop points.
    std::int32_t mixOutMs = 0;
    float mixOutFraction = 0;
    // Where the audible music ends, as a fraction of the length (a tempo change keeps it);
    // 0 until the track's waveform scan has measured it.
    float musicEndFraction = 0;
    float positionFraction = 0;
    std::int32_t loopStartMs = 0, loopEndMs = 0;
    bool loopOn = false;
    float loopStartFraction = 0, loopEndFraction = 0;
    ClickTarget clickTarget = ClickTarget::Play; // survives loads
    // The loop begin and end edits (minutes, seconds, milliseconds), their waveform labels and
    // the floating readout of the last loop point caught or typed.
    std::array<std::string, 3> loopStartEdits{"00", "00", "000"};
    std::array<std::string, 3> loopEndEdits{"00", "00", "000"};
    std::string loopStartLabel, loopEndLabel, loopReadout;
    float volumeMax = 1.0f;

    // Transport and modes.
    Transport transport = Transport::Stopped;
    bool prepareOnly = false;
    bool fastPlay = false;
    bool reversePlaying = false;
    bool mono = false;
    bool viewHeld = false;
    bool waveLoading = false;
    bool showPauseIndicator = false; // the small pause indicator of a prepared deck

    // Time display.
    bool showRemaining = false;
    bool seekDragging = false;
    bool seekFromEdit = false;
    float timeSec = 0, timeSecInHour = 0;
    std::int32_t timeMin = 0, timeSecPart = 0, timeMsPart = 0;
    std::string timeMinText, timeSecText, timeMsText;
    // Digits of the current-time (0) and total-time (1) displays: 0 blank, 1-9, 10 zero;
    // three for the minutes.
    std::array<std::array<int, 8>, 2> digitShown{};
    // The cue time edits (minutes, seconds, milliseconds) and the mix-out edits and label.
    std::array<std::string, 3> cueEdits{"00", "00", "000"};
    std::array<std::string, 3> mixEdits{"00", "00", "000"};
    std::string mixLabel;
    bool titlePlayingColour = false; // title and info labels in their playing colours
    bool titlePausedColour = false;  // the title turns red on pause

    bool playIndicator() const { return transport == Transport::Playing; }
    bool pauseIndicator() const { return transport == Transport::Paused || showPauseIndicator; }
    std::string genreLabel() const { return "Genre: " + genre; }
};

// A new track: the loop begin and end back to none, with their edits, labels and readout.
inline void clearLoopPoints(DeckState& deck) {
    deck.loopStartMs = deck.loopEndMs = 0;
    deck.loopStartFraction = deck.loopEndFraction = 0;
    deck.loopStartEdits = deck.loopEndEdits = {"00", "00", "000"};
    deck.loopStartLabel.clear();
    deck.loopEndLabel.clear();
    deck.loopReadout.clear();
}

} // namespace corvala::deck
