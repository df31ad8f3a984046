/*
 * Switches the deck's loop, then copies the period the loop timing chose onto the shared
 * heartbeat.
 */
#include "program/LoopSwitch.h"

#include "program/Program.h"

namespace corvala::program {

void toggleDeckLoop(Program& program, deck::DeckState& deck) {
    points::toggleLoop(program.loopTiming, deck);
    program.heartbeat.setPeriodMs(program.loopTiming.heartbeatMs);
}

} // namespace corvala::program
