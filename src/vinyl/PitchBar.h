#pragma once
// The platter pitch bar beside each turntable: the deck's pitch slider at another scale, which
// also sets how fast the drawn record turns. Pressing the bar hands the pitch to it, so that the
// slider follows the bar and never feeds back; its right button and the lamp beside it bring the
// deck back to its native rate as the slider's reset does.

#include "vinyl/VinylState.h"

namespace corvala::vinyl {

// How far from the lamp strip's middle a press still hits the lamp (deck 1, deck 2).
inline constexpr int kLampReach[2] = {10, 15};

void pressPitchBar(const VinylDeck& d);
// The bar moved to `platterPitch` (0 … 250, 125 the native rate) by the hand.
void movePitchBar(const VinylDeck& d, int platterPitch);
void releasePitchBar(const VinylDeck& d);
// The right button on the bar, or a press on its lamp.
void resetPitchBar(const VinylDeck& d);
// The lamp lights while the bar stands at the native rate.
bool pitchLampLit(const VinylDeck& d);

} // namespace corvala::vinyl
