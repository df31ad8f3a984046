/*
 * Keeps a step-mode strip's play line on screen. The track fraction becomes a pixel in the zoomed
 * track, and the view moves only when that pixel leaves the visible window.
 */
#include "program/ScrollFollow.h"

#include "program/DeckWaveWiring.h"
#include "program/Program.h"

#include <algorithm>
#include <cmath>

namespace corvala::program {

bool scrollToFraction(wave::WaveView& view, double fraction, int stripWidth) {
    if (view.movieMode) return false; // the movie view centres the line itself
    const auto trackX =
        static_cast<int>(std::lround(double(stripWidth) * view.viewZoom * fraction));
    const int x = trackX - view.scrollPos;
    if (x >= 0 && x < stripWidth) return false;
    // Example: width 999, zoom 3, fraction 0.5 gives trackX 1499, outside a view at 0, so
    // scrollPos becomes 1499; the clamp stops at 1998, the last page.
    const int scrollPos = std::clamp(trackX, 0, stripWidth * (view.viewZoom - 1));
    if (scrollPos == view.scrollPos) return false;
    view.scrollPos = scrollPos;
    return true;
}

void followPlayPosition(Program& program, deck::DeckState& deck) {
    if (deck.viewHeld) return;
    wave::DeckWave& wave = program.waveOf(deck);
    if (scrollToFraction(wave.view, deck.positionFraction, wave.view.stripWidth)) ++wave.revision;
}

} // namespace corvala::program
