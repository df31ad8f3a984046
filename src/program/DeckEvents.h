#pragma once
// Every subsystem's answer to a deck event, in one place and in the order it runs.

namespace corvala::program {

struct Program;

// Fills the decks' hooks. Called once, when every subsystem's state and timers exist.
void wireDeckEvents(Program& program);

} // namespace corvala::program
