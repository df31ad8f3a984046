#pragma once
// The loop buttons: catching the loop points from the playing position, going to the loop
// begin and the loop switch.

namespace corvala::deck {
struct DeckContext;
struct DeckState;
} // namespace corvala::deck

namespace corvala::points {

// What the loop switch asks of the heartbeat, shared by both decks: a short period while a loop
// is on, so the jump back lands close to the loop end. The program hands heartbeatMs to the
// heartbeat after each switch.
struct LoopTiming {
    static constexpr int kLoopOnMs = 10;
    static constexpr int kLoopOffMs = 50;
    int heartbeatMs = 40;
};

// "Catch begining of loop" / "Catch end position loop": only for a deck with a channel.
void catchLoopBegin(deck::DeckContext& context, deck::DeckState& deck);
void catchLoopEnd(deck::DeckContext& context, deck::DeckState& deck);
// "Go to catched position": only for a deck with a channel and a loop begin.
void goToLoopBegin(deck::DeckContext& context, deck::DeckState& deck);
// "Enable loop".
void toggleLoop(LoopTiming& timing, deck::DeckState& deck);

} // namespace corvala::points
