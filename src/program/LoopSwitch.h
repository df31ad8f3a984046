#pragma once
// The deck's "Enable loop" button: the loop switch, and the heartbeat's new period with it.

namespace corvala::deck {
struct DeckState;
}

namespace corvala::program {

struct Program;

// A loop switched on beats every 10 ms so the jump back lands close to the loop end; switched
// off, 50 ms. The period is shared by both decks: the last switch sets it.
void toggleDeckLoop(Program& program, deck::DeckState& deck);

} // namespace corvala::program
