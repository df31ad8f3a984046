#pragma once
// A deck's pitch: the playback frequency of its streams (speed and pitch together), up to
// 10000 Hz either way around the track's native rate, acting at once on the main, reversed
// and monitor channels. The slider's positions and the tempo slider's percent live here as
// numbers; the widgets only draw them. User-interface thread only.

#include "deck/DeckContext.h"

#include <string>

namespace corvala::tempo {

inline constexpr int kPitchTravel = 114; // pixels of the pitch cursor's travel
inline constexpr int kPitchCentre = kPitchTravel / 2;
inline constexpr int kPlatterTravel = 250;
inline constexpr int kPlatterCentre = 125;
inline constexpr int kTempoTravel = 97;
inline constexpr int kTempoRootPos = 67; // where a reset puts the tempo cursor

struct DeckPitch {
    int pitchPos = kPitchCentre; // 0 = highest frequency
    int platterPitch = kPlatterCentre;
    bool pitchFromSlider = false;
    std::string pitchTip;
    std::string pitchLabel = "+0"; // under the slider
    int tempoPos = kTempoRootPos;
    int tempoPercent = 0;
    std::string tempoLabel; // over the tempo slider while it moves; empty: the deck's BPM label
};

struct PitchReading {
    int frequencyHz = 0;
    int percent = 0; // of the half travel: ±100 % is always ±10000 Hz
    char sign = '+';
};

PitchReading pitchAt(int pitchPos, float freqRoot);

// A cursor dragged to `position`: within 0 … `travel`, the last 2 pixels at either end catching it.
int clampToTravel(int position, int travel);

// The tempo change the tempo cursor's position stands for: +100 at the top, -50 at the bottom.
int tempoPercentAt(int tempoPos);

// Where the tempo cursor stands for `percent`: the position nearest to it (the root for 0).
int tempoPosFor(int percent);

// The tempo control's tip for a change of `percent`: "tempo root", "tempo +8 %".
std::string tempoTipFor(int percent);

// Sets the frequency of `pitch.pitchPos` on the deck's open channels, with the tip and label.
void applyPitch(deck::DeckContext& context, DeckPitch& pitch, deck::DeckState& deck);

// Sets `hz` on the deck's reversed copy and its monitor twin (0: the copy's own rate).
void setReversedFrequency(deck::DeckContext& context, deck::DeckState& deck, float hz);

// The cursor dragged to `pitchPos` (clamped, with the ends catching the last 2 pixels); the
// platter pitch bar follows.
void movePitch(deck::DeckContext& context, DeckPitch& pitch, deck::DeckState& deck, int pitchPos);

// The platter pitch bar stands at `pitch.platterPitch`: a deck never played is opened paused
// first, and the slider follows the bar unless the slider moved it.
void syncPlatterPitch(deck::DeckContext& context, DeckPitch& pitch, deck::DeckState& deck);

// Back to the native rate.
void resetPitch(deck::DeckContext& context, DeckPitch& pitch, deck::DeckState& deck);

// A channel opened anew plays at its native rate: the sliders go back to their centres.
void resetPitchAndTempo(DeckPitch& pitch, const deck::DeckState& deck);

} // namespace corvala::tempo
