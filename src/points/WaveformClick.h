#pragma once
// A click on a deck's waveform sets the play position, the mix-out point or a loop point,
// depending on the deck's click target, the button and the modifiers.

#include "deck/DeckState.h"

namespace corvala::deck {
struct DeckContext;
}

namespace corvala::points {

enum class MouseButton { Left, Right, Middle };

struct WaveformClick {
    float fraction = 0; // where on the track
    MouseButton button = MouseButton::Left;
    bool shift = false, ctrl = false;
};

// The points one click sets; a click can set several.
struct ClickedPoints {
    bool play = false, mix = false, loopBegin = false, loopEnd = false;
    bool operator==(const ClickedPoints&) const = default;
};

// The "P", "M" and "L" labels: which point a plain click sets from now on, for this deck.
// The choice survives loads.
void chooseClickTarget(deck::DeckState& deck, deck::ClickTarget target);

// Ctrl or the right button reach the mix-out point from any target but the loop, where they
// mean the loop end; Shift reaches the loop points from any target.
ClickedPoints pointsForClick(deck::ClickTarget target, MouseButton button, bool shift, bool ctrl);

// Sets the points the click reaches and says which, so the waveform can seek or redraw. The
// caller ignores clicks while a mix runs (the automix sits above the points). A deck without a
// channel is opened paused first.
ClickedPoints setPointFromWaveform(deck::DeckContext& context, deck::DeckState& deck,
                                   const WaveformClick& click);

} // namespace corvala::points
