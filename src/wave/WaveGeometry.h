#pragma once
// Where things sit on a waveform strip of any width. The zoomed track is the strip's width times
// the zoom; a track fraction maps to a pixel of it, and the scroll position says which pixel of
// the zoomed track is the strip's left edge. In movie mode the picture is shifted by half a
// strip, so that the scrolled-to pixel sits under a cursor fixed at the strip's centre.
//
// The scan's data columns are mapped through the track fraction too, so a strip of any width
// shows the whole track at zoom 1 whatever width the scan was made for.

#include <string>
#include <vector>

namespace corvala::wave {

struct StripGeometry {
    int width = 1;    // W: the strip's width in pixels
    int viewZoom = 1; // 1 … 32
    int scrollPos = 0;
    bool movieMode = false;

    int zoomedWidth() const { return width * viewZoom; }
    // What the x of a fraction is shifted by in movie mode.
    int movieShift() const { return movieMode ? width / 2 : 0; }
    bool operator==(const StripGeometry&) const = default;
};

int xOfFraction(const StripGeometry& strip, double fraction);
// The track fraction under a press at x; never below 0.
double fractionAtX(const StripGeometry& strip, int x);

// Which data columns pixel x of the strip covers: [first + x × perPixel, … + perPixel).
struct ColumnMap {
    double first = 0;
    double perPixel = 1;
};
ColumnMap columnMap(const StripGeometry& strip, int dataColumns);

// The scroll bar's range: 0 … scrollMax, one page = the strip's width.
int scrollMax(int width, int viewZoom);
// Movie mode keeps the play position at the centre: the scroll that puts it there.
int movieScroll(int width, int viewZoom, double positionFraction);

// The overview strip of width `overview` shows the whole track at once.
int overviewX(double fraction, int overview);
struct OverviewWindow {
    int x = 0;
    int width = 0;
};
// The part of the overview the strip shows.
OverviewWindow overviewWindow(const StripGeometry& strip, int overview);
// A press at x on the overview makes that point the strip's left edge.
int scrollFromOverviewX(const StripGeometry& strip, int x, int overview);

// The time ruler: the first interval of 1, 2, 3, 5, 10, 20, 30, 60 and 120 seconds whose ticks
// stand at least 30 pixels apart on the zoomed track, else 120.
int rulerIntervalSeconds(int zoomedWidth, int lengthMs);
struct RulerTick {
    int left = 0;     // the text's left edge: one pixel before the tick, so "|" stands on it
    std::string text; // "|m:ss"
};
// The ticks that fall inside the strip.
std::vector<RulerTick> rulerTicks(const StripGeometry& strip, int lengthMs);

// The rows one bar covers in its half of the strip; a range is empty when top > bottom.
struct BarRows {
    int colourTop = 0, colourBottom = -1; // in the channel's colour
    int whiteTop = 0, whiteBottom = -1;   // the white tip, or the whole of a very low bar
};
// The left channel's bar, drawn upwards from `mid`, for a level of 0 … 32768.
BarRows upperBar(int mid, int level);
// The right channel's bar, drawn downwards below `mid`.
BarRows lowerBar(int mid, int level);

// A zoom label is offered only up to the scan's resolution (zoom 1 before any scan).
bool zoomLabelShown(int label, int dataZoom);
// The largest zoom step not above `wanted` that the scan offers.
int offeredZoom(int wanted, int dataZoom);

} // namespace corvala::wave
