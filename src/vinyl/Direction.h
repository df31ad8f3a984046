#pragma once
// The two streams of a deck, forward (`channel`) and reversed (`reverseChannel`), each with its
// monitor twin: one sounds while the other waits paused, and a change of direction starts the
// waiting one on the frame that mirrors where the sounding one is heard.

#include "vinyl/VinylState.h"

namespace corvala::vinyl {

enum class Direction { Forward, Reverse };

// Plays `to` (with its monitor twin) from the mirror of the other stream's heard position
// unless it is playing already, then pauses the other: on one call, so nothing is heard twice
// and nothing is missed. Does nothing without a reversed stream.
void soundDirection(deck::DeckContext& context, deck::DeckState& deck, Direction to);

// Pauses `direction`'s stream and its monitor twin where they are.
void pauseDirection(deck::DeckContext& context, deck::DeckState& deck, Direction direction);

// Sets the frequency on `direction`'s stream and its monitor twin.
void setDirectionFrequency(deck::DeckContext& context, deck::DeckState& deck, Direction direction,
                           float hz);

bool directionPlaying(deck::DeckContext& context, const deck::DeckState& deck, Direction direction);

// The forward frame heard now, whichever stream sounds.
std::int64_t forwardFrame(deck::DeckContext& context, const deck::DeckState& deck);

} // namespace corvala::vinyl
