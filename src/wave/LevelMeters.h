#pragma once
// The logic behind a deck's level meter (two ten-segment bars, left and right, each with a
// needle) and the switches shared by the meters and spectra. A view paints from MeterState; no
// drawing happens here.
//
// The meter has no memory of its own: each update reads the sounding stream's level afresh, so
// it rises and drops with the music at once. The falling marks belong to the spectrum.

#include "audio/AudioEngine.h"

#include <cstdint>

namespace corvala::wave {

inline constexpr int kMeterSegments = 10;

// A deck's two streams: the forward channel and the reversed one used while scratching
// backwards. The one heard is the reversed stream while reversePlaying is set.
struct DeckStreams {
    audio::Handle channel = 0;
    audio::Handle reverseChannel = 0;
    bool reversePlaying = false;

    audio::Handle sounding() const { return reversePlaying ? reverseChannel : channel; }
};

// Either stream playing makes the deck sound: the reversed one plays alone while scratching.
bool deckSounds(const audio::AudioEngine& engine, const DeckStreams& streams);

// Lit segments of one side: round(level / 32768 x 10) with halves to even, within 0 … 10.
int meterSegments(std::uint16_t level);

struct MeterState {
    int left = 0;  // lit segments, 0 … 10
    int right = 0; // lit segments, 0 … 10
    bool hidden = false;
};

// Takes one level word (left in the low 16 bits, right in the high 16 bits). Pass 0 when the
// deck does not sound: the meter then shows no segment.
void updateMeters(MeterState& meter, std::uint32_t levelWord);

// The level word of the deck's sounding stream, or 0 when neither stream plays.
std::uint32_t soundingLevel(audio::AudioEngine& engine, const DeckStreams& streams);

// A click on the meter blanks it, the next one brings it back.
void toggleLevelMeter(MeterState& meter);

// Where the lower end of a needle lands: the meters of deck 2 sit one pixel further right, and
// the right meter 43 pixels right of the left one. The needle moves four pixels per segment.
int needleEndX(int segments, int deck, bool rightMeter);

// The settings every meter and spectrum obey.
struct MeterSwitches {
    bool metersShown = true; // all four displays shown
    bool gradient = true;    // backgrounds fade from black to the deck's colour
};

// The "show vu-spect" switch. It does nothing while a crossfade runs, since the mix timer then
// draws the displays; returns whether it switched.
bool toggleMeters(MeterSwitches& switches, bool mixInProgress);

// What a deck tick may draw (spectrumDue in Spectrum15.h reads the same conditions).
struct TickConditions {
    bool mixInProgress = false;
    bool scanRunning = false; // on either deck
    bool sounding = false;
};
bool meterDue(const MeterSwitches& switches, const TickConditions& tick, const MeterState& meter);

} // namespace corvala::wave
