#pragma once
// What the tempo slider's cursor does: the seven-minute rule on a press, the live tempo and BPM
// texts while it moves, the tempo change on release, and the way back to the root tempo. The
// slider only draws the numbers kept here. User-interface thread only.

#include "tempo/TempoChange.h"

namespace corvala::tempo {

// Longer tracks are stretched only while paused: the whole-track stretch would outrun the
// excerpt that plays meanwhile.
inline constexpr int kLongestPlayingStretchMs = 7 * 60 * 1000;

// A left press on the cursor; false when it is refused (the warning said why) or does nothing.
bool pressTempo(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck);

// The cursor dragged to `tempoPos`: the percent, the tip and the label follow.
void moveTempo(TempoState& tempo, deck::DeckState& deck, int tempoPos);

// A left release: the tempo change of the whole track starts.
void releaseTempo(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck);

// The right button on the cursor and the "=" key: the label back to the root BPM, the root
// tempo and the source file.
void resetTempoKey(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck);

// Back to the root tempo and the deck's source file; nothing while the tool is busy or the
// tempo is already the root one.
void resetTempo(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck);

} // namespace corvala::tempo
