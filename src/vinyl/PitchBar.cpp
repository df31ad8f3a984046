/*
 * Drives the vinyl pitch bar: a press hands pitch control to the platter and stops the heartbeat,
 * a move clamps the bar position and applies it, a release turns the heartbeat watchdog back on,
 * and a reset restores the pitch. Press, move and reset do nothing for a deck without its file.
 */
#include "vinyl/PitchBar.h"

#include "tempo/Pitch.h"

#include <algorithm>

namespace corvala::vinyl {

void pressPitchBar(const VinylDeck& d) {
    if (!deck::fileExists(d.deck.filePath)) return;
    d.pitch.pitchFromSlider = false;
    d.context.heartbeat.stop();
}

void movePitchBar(const VinylDeck& d, int platterPitch) {
    tempo::DeckPitch& pitch = d.pitch;
    if (pitch.pitchFromSlider || !deck::fileExists(d.deck.filePath)) return;
    // The bar position is clamped to the range 0 to kPlatterTravel.
    pitch.platterPitch = std::clamp(platterPitch, 0, tempo::kPlatterTravel);
    tempo::syncPlatterPitch(d.context, pitch, d.deck);
    tempo::applyPitch(d.context, pitch, d.deck);
    d.context.refresh();
}

void releasePitchBar(const VinylDeck& d) {
    d.context.heartbeat.enableWatchdog();
}

void resetPitchBar(const VinylDeck& d) {
    if (!deck::fileExists(d.deck.filePath)) return;
    tempo::resetPitch(d.context, d.pitch, d.deck);
    d.context.refresh();
}

bool pitchLampLit(const VinylDeck& d) {
    // Lit only when the bar sits exactly on the centre.
    return d.pitch.platterPitch == tempo::kPlatterCentre;
}

} // namespace corvala::vinyl
