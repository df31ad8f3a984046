#pragma once
// The time under the mouse over a waveform or a platter, shown in the deck's pop-up.

#include <optional>

namespace corvala::deck {

// Over a waveform: `scroll` and `x` in pixels, the bar `width` at zoom 1, the `zoom` factor;
// in centred mode the half width is taken off first.
double waveformHoverSeconds(int scroll, int x, int width, int zoom, bool centred, int lengthMs);

// Over a platter: the distance from its centre decides the time; the label ring is the start,
// the spindle the end. Nothing outside the record.
std::optional<double> platterHoverSeconds(double distance, int lengthMs);

// Only a time inside the track is shown.
bool hoverTimeShown(double seconds, int lengthMs);

} // namespace corvala::deck
