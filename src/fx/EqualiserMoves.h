#pragma once
// The effects that move the equaliser's bands: "cut hi", "cut low" and the animated "door",
// which closes bands 6-15 step by step to the deepest cut and opens them again, then puts back
// the equaliser it found. User-interface thread only.

#include "fx/FxState.h"

#include <string>

namespace corvala::fx {

inline constexpr int kDoorTickMs = 350;

// The door and the cuts act only on a deck whose file exists and which has a main channel.
bool canMoveEqualiser(const deck::DeckState& deck);

void applyCutHigh(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);
void applyCutLow(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);

// Closing (switched on) or opening (off): starts the door timer, which calls doorTick.
void applyDoor(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);
// One step of bands 15 down to 6 towards the cut (closing) or towards flat (opening); the
// timer stops once they all stand there, and an opened door restores the saved equaliser.
void doorTick(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);
void stopDoor(DeckFx& fx);

// The equaliser as the door saves it: "1;" or "0;" for the switch, then the 15 positions.
std::string savedEqText(const DeckFx& fx);
// Puts back what the door saved: the positions when the switch was on, else the switch off.
void restoreDoorEq(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);

} // namespace corvala::fx
