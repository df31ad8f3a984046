/*
 * Maps between track fractions, strip pixels, data columns and the overview strip for one
 * StripGeometry, and picks the ruler's ticks, the rows of a level bar and the zoom steps a scan
 * allows. Every division by the zoomed width or the overview width guards its divisor to at least
 * 1, so a zero-width strip never divides by zero.
 */
#include "wave/WaveGeometry.h"

#include "wave/DeckWave.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace corvala::wave {

namespace {
constexpr int kFullScale = 32768;
constexpr int kRulerMinSpacing = 30;
constexpr int kRulerIntervals[] = {1, 2, 3, 5, 10, 20, 30, 60, 120};

int zoomedX(const StripGeometry& strip, double fraction) {
    return static_cast<int>(std::lround(strip.zoomedWidth() * fraction));
}

std::string tickText(int seconds) {
    char text[24];
    std::snprintf(text, sizeof text, "|%d:%02d", seconds / 60, seconds % 60);
    return text;
}
} // namespace

int xOfFraction(const StripGeometry& strip, double fraction) {
    // Width 400, zoom 2, scroll 300, no movie mode: fraction 0.5 lands at 400 − 300 = 100.
    return zoomedX(strip, fraction) + strip.movieShift() - strip.scrollPos;
}

double fractionAtX(const StripGeometry& strip, int x) {
    const double fraction =
        double(x + strip.scrollPos - strip.movieShift()) / std::max(1, strip.zoomedWidth());
    return std::max(0.0, fraction);
}

ColumnMap columnMap(const StripGeometry& strip, int dataColumns) {
    const double perPixel = double(dataColumns) / std::max(1, strip.zoomedWidth());
    // first is the column under pixel 0; 12800 columns over a zoomed width of 800 give 16 per
    // pixel.
    return {perPixel * (strip.scrollPos - strip.movieShift()), perPixel};
}

int scrollMax(int width, int viewZoom) {
    // At zoom 1 the range is 0, so the strip cannot scroll.
    return std::max(0, width * (viewZoom - 1));
}

int movieScroll(int width, int viewZoom, double positionFraction) {
    return static_cast<int>(std::lround(double(width) * viewZoom * positionFraction));
}

int overviewX(double fraction, int overview) {
    return static_cast<int>(std::lround(overview * fraction));
}

OverviewWindow overviewWindow(const StripGeometry& strip, int overview) {
    const int x = static_cast<int>(
        std::lround(double(overview) * strip.scrollPos / std::max(1, strip.zoomedWidth())));
    // The window spans the overview divided by the zoom: 300 pixels at zoom 4 give 75.
    return {x, overview / std::max(1, strip.viewZoom)};
}

int scrollFromOverviewX(const StripGeometry& strip, int x, int overview) {
    const long scroll = std::lround(double(strip.zoomedWidth()) * x / std::max(1, overview));
    // The clamp keeps a press near the overview's right end from scrolling past the last page.
    return static_cast<int>(std::clamp<long>(scroll, 0, scrollMax(strip.width, strip.viewZoom)));
}

int rulerIntervalSeconds(int zoomedWidth, int lengthMs) {
    if (lengthMs <= 0) return kRulerIntervals[std::size(kRulerIntervals) - 1];
    for (const int interval : kRulerIntervals)
        if (double(zoomedWidth) * interval * 1000.0 / lengthMs >= kRulerMinSpacing) return interval;
    return kRulerIntervals[std::size(kRulerIntervals) - 1];
}

std::vector<RulerTick> rulerTicks(const StripGeometry& strip, int lengthMs) {
    std::vector<RulerTick> ticks;
    if (lengthMs <= 0) return ticks;
    const int interval = rulerIntervalSeconds(strip.zoomedWidth(), lengthMs);
    for (int seconds = 0; seconds * 1000 <= lengthMs; seconds += interval) {
        const int x = xOfFraction(strip, seconds * 1000.0 / lengthMs);
        // Ticks move right as seconds grow, so the first one past the right edge ends the loop;
        // ticks left of 0 are skipped.
        if (x >= strip.width) break;
        if (x >= 0) ticks.push_back({x - 1, tickText(seconds)});
    }
    return ticks;
}

BarRows upperBar(int mid, int level) {
    const int hl = static_cast<int>(std::trunc(double(mid) * level / kFullScale));
    if (hl < 1) return {};
    // Mid 50, level 16384: hl is 25, the colour covers rows 24 … 50 and the white tip is row 23.
    if (hl <= 2) return {0, -1, mid - hl + 1, mid};
    return {mid - 1 - hl, mid, mid - 2 - hl, mid - 2 - hl};
}

BarRows lowerBar(int mid, int level) {
    const int hr = static_cast<int>(std::trunc(double(mid) * level / kFullScale));
    if (hr < 1) return {};
    if (hr <= 2) return {0, -1, mid + 2, mid + 1 + hr};
    return {mid + 2, mid + hr - 1, mid + hr, mid + hr};
}

bool zoomLabelShown(int label, int dataZoom) {
    // A dataZoom of 0, before any scan, counts as 1.
    return label <= std::max(1, dataZoom);
}

int offeredZoom(int wanted, int dataZoom) {
    int offered = kZoomSteps[0];
    for (const int step : kZoomSteps)
        if (step <= wanted && zoomLabelShown(step, dataZoom)) offered = step;
    return offered;
}

} // namespace corvala::wave
