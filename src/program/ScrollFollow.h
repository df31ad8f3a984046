#pragma once
// In step mode the strip does not move under the play line: when the line leaves the visible
// part of a zoomed strip, the view jumps a page so that the line stands at its left edge again.
// A view the user moved (`viewHeld`) stays where it was put.

#include "wave/DeckWave.h"

namespace corvala::deck {
struct DeckState;
}

namespace corvala::program {

struct Program;

// Scrolls `view` (step mode, strip `stripWidth` pixels wide) so that the track fraction
// `fraction` is visible; true when it moved.
bool scrollToFraction(wave::WaveView& view, double fraction, int stripWidth);

// The tick's part: the deck's strip follows its play position.
void followPlayPosition(Program& program, deck::DeckState& deck);

} // namespace corvala::program
