/*
 * Turns a mouse position into a track time in seconds, either from pixels along a zoomed waveform
 * or from the distance to a platter's centre, and decides whether such a time is worth showing.
 */
#include "deck/HoverTime.h"

#include <cmath>

namespace corvala::deck {

double waveformHoverSeconds(int scroll, int x, int width, int zoom, bool centred, int lengthMs) {
    if (width <= 0 || zoom <= 0) return 0;
    double pixel = scroll + x;
    if (centred) pixel -= width / 2.0;
    return lengthMs * (pixel / width / zoom) / 1000.0;
}

std::optional<double> platterHoverSeconds(double distance, int lengthMs) {
    const long r = std::lround(distance);
    if (r < 30 || r > 168) return std::nullopt;
    if (r >= 155) return 0.0;
    if (r <= 40) return lengthMs / 1000.0;
    // Between the rings the time falls linearly; r = 97 gives 1 - 57/114 = 0.5, half the track.
    return lengthMs * (1.0 - (r - 40) / 114.0) / 1000.0;
}

bool hoverTimeShown(double seconds, int lengthMs) {
    return seconds > 0 && seconds * 1000 < lengthMs;
}

} // namespace corvala::deck
