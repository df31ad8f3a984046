#pragma once
// What a deck's waveform, meters and spectrum show, beside the deck's own state: its latest
// scan, the view's zoom, scroll and mode, and the meter and spectrum state. The program holds
// one per deck; the views paint from it and the deck's tick updates it. User-interface thread
// only (the scan's arrays fill from their own thread, as WaveScan says).

#include "wave/LevelMeters.h"
#include "wave/Spectrum15.h"
#include "wave/WaveScan.h"

#include <memory>

namespace corvala::wave {

inline constexpr int kZoomSteps[] = {1, 2, 4, 8, 16, 32};

// The switches every waveform obeys, kept in the settings file.
struct WaveSwitches {
    bool showWave = true;     // "show wave": scanned and drawn
    bool showLineWave = true; // the moving play-position line is drawn into the strip
    bool gradient = true;     // backgrounds fade from black to the deck's colour
};

struct WaveView {
    int viewZoom = 1;       // 1, 2, 4, 8, 16 or 32, never above the scan's dataZoom
    int scrollPos = 0;      // left edge of the visible part, in pixels of the zoomed track
    bool movieMode = false; // the track scrolls under a cursor fixed at the strip's centre
    int cursorX = -1;       // x of the play line last drawn; -1 = none
    bool maximized = false; // "Click to maximize": this deck's strip takes the free height
    // The strip's width on screen, which scroll positions are pixels of (zoomed): the strip
    // keeps it current, so that the tick that follows the play position scrolls by the same.
    int stripWidth = 999;
};

struct DeckWave {
    std::shared_ptr<const WaveScan> scan; // the latest scan; null before the first
    bool scanArmed = false;               // the scan starts when the load's wait is over
    WaveView view;
    MeterState meter;
    SpectrumState spectrum;
    // Bumped whenever what the strip shows changes other than the play line (a new scan, more
    // columns scanned, zoom, scroll, mode, points, colours): a view redraws its cached picture
    // only when this moved.
    unsigned revision = 0;
};

} // namespace corvala::wave
