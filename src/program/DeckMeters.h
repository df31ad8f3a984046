#pragma once
// A deck's level meter and spectrum, read from its sounding stream: on each position tick of
// the deck, and on the ticks of an automix ramp that the ramp gives to the meters. User-interface
// thread only.

namespace corvala::deck {
struct DeckState;
}

namespace corvala::program {

struct Program;

// The tick's rules: nothing while a crossfade runs (the ramp draws then), each display unless
// blanked by a click, and the spectrum only while no scan runs.
void drawTickMeters(Program& program, deck::DeckState& deck);
// The ramp's rules: both displays, blanked or not, while no scan runs.
void drawMixMeters(Program& program, deck::DeckState& deck);
// The deck fell silent: no segment lit.
void clearDeckMeter(Program& program, deck::DeckState& deck);

} // namespace corvala::program
