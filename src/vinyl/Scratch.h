#pragma once
// Reverse play and scratching on a deck's turntable: the reversed copy built on demand, the
// "reverse" / "forward" control, and the scratch handle held and moved by the hand.

#include "vinyl/VinylState.h"

namespace corvala::vinyl {

// --- the reversed copy (ReverseControl.cpp) ---
// "Enable Scratch": off -> writes the copy on its own thread (presses are ignored meanwhile);
// on -> off. A deck playing reversed ignores it.
void enableScratch(const VinylDeck& d);
// The copy's progress, every kCopyPollMs while it is written; opens it once it is done.
void pollReverseCopy(const VinylDeck& d);
// A new track: a copy being written stops at once, scratch goes off.
void abandonReverseCopy(const VinylDeck& d);
// The deck's streams were freed (Stop): without its reversed stream scratch is off.
void reverseStreamsGone(const VinylDeck& d);
// The "reverse" / "forward" control.
void toggleReverse(const VinylDeck& d);
// The big play button while the reverse control shows: the reversed copy plays from the
// mirror of the forward position. False when there is no reversed copy to play.
bool playReversed(const VinylDeck& d);

// --- the scratch handle (ScratchHandle.cpp) ---
void scratchPress(const VinylDeck& d, ScreenPoint handleCentre);
void scratchTick(const VinylDeck& d);
void scratchRelease(const VinylDeck& d);

} // namespace corvala::vinyl
