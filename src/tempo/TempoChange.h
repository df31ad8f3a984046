#pragma once
// A deck's tempo change: the whole track stretched by the outside tool in the background while
// the program runs on, a stretched excerpt playing in the deck's place meanwhile when the deck
// plays, and the deck's channel swapped to the stretched file at the same musical point. A time
// t of the source file is t × 100 / (100 + n) in a file stretched by n %. When the tool fails the
// deck keeps playing the audio it played and the user is told why. User-interface thread only.

#include "tempo/BpmDetection.h"

namespace corvala::tempo {

// The temporary files of a deck's change: "temp/<name>.wav", deck 2 "temp/<name>2.wav".
std::string stretchFilePath(const context::AppContext& context, int deckNumber,
                            const std::string& name);

// Stretches the deck's track by the tempo cursor's percent. A change still running on the deck
// is stopped first (its tools killed), so two tools never write one file; a running BPM
// detection makes this wait for the next request.
void applyTempo(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck);

// Back to the deck's source file at the matching position; false (the channel as it was) when
// the file cannot be opened.
bool restoreSourceFile(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck);

// After the channel's file changed: its length, mix-out point, end time, effects, equaliser,
// gain, pan, volume and waveform follow the new file.
void refreshAfterSwap(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck,
                      const std::string& path);

// A load, Play or Stop makes a running change pointless: it stops, its files unused, the deck
// counts as playing its source file and the tempo cursor goes back to the root tempo.
void abortTempoChange(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck);

// After a change that failed: the tempo cursor, its percent and texts show the tempo the deck
// plays at, not the one asked for.
void showHeardTempo(TempoState& tempo, deck::DeckState& deck);

// One look at the deck's running change: the caption, the preview, the swap at its end.
void pollTempoChange(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck);

} // namespace corvala::tempo
