// Where fractions, presses, data columns, ruler ticks and bars land on strips of the default
// width (999) and of other widths.

#include "wave/WaveGeometry.h"

#include <gtest/gtest.h>

#include <array>

using namespace corvala::wave;

namespace {

constexpr int kThreeMinutesMs = 180000;

StripGeometry strip(int zoom, int scroll, bool movie, int width = 999) {
    return {width, zoom, scroll, movie};
}

TEST(WaveGeometry, FractionsAndPressesMapThroughTheZoomedTrack) {
    struct Case {
        StripGeometry strip;
        double fraction;
        int x;
    };
    const Case cases[] = {
        {strip(1, 0, false), 0.5, 500},   // round(499.5)
        {strip(1, 0, true), 0.5, 999},    // plus W div 2
        {strip(4, 999, false), 0.5, 999}, // round(1998) - 999
        {strip(4, 999, true), 0.25, 499}, // round(999) + 499 - 999
        {strip(2, 0, false, 500), 1.0, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xOfFraction(c.strip, c.fraction), c.x) << c.fraction;
        EXPECT_NEAR(fractionAtX(c.strip, c.x), c.fraction, 1.0 / c.strip.zoomedWidth());
    }
    // Left of the track's start in movie mode.
    EXPECT_EQ(fractionAtX(strip(1, 0, true), 10), 0.0);
    EXPECT_DOUBLE_EQ(fractionAtX(strip(1, 0, false), 333), 333.0 / 999);
}

TEST(WaveGeometry, DataColumnsFollowTheZoomAndAnyStripWidth) {
    struct Case {
        StripGeometry strip;
        int dataColumns;
        double first, perPixel;
    };
    const Case cases[] = {
        {strip(1, 0, false), 999 * 8, 0, 8},      // the whole track at zoom 1
        {strip(8, 999, false), 999 * 8, 999, 1},  // one data column per pixel
        {strip(2, 100, false), 999 * 8, 400, 4},  // round(8 x 100 / 2)
        {strip(2, 100, true), 999 * 8, -1596, 4}, // minus (8 div 2) x (999 div 2)
        {strip(1, 0, false, 500), 999 * 8, 0, 15.984},
    };
    for (const Case& c : cases) {
        const ColumnMap map = columnMap(c.strip, c.dataColumns);
        EXPECT_DOUBLE_EQ(map.first, c.first);
        EXPECT_DOUBLE_EQ(map.perPixel, c.perPixel);
    }
    // A narrower strip than the scan's still reaches the last column with its last pixel.
    const ColumnMap narrow = columnMap(strip(1, 0, false, 500), 999 * 8);
    EXPECT_DOUBLE_EQ(narrow.first + 500 * narrow.perPixel, 999 * 8);
}

TEST(WaveGeometry, ScrollAndOverview) {
    EXPECT_EQ(scrollMax(999, 1), 0);
    EXPECT_EQ(scrollMax(999, 4), 2997);
    EXPECT_EQ(movieScroll(999, 2, 0.5), 999);
    EXPECT_EQ(overviewX(0.5, 999), 500);
    const OverviewWindow window = overviewWindow(strip(4, 999, false), 999);
    EXPECT_EQ(window.x, 250);
    EXPECT_EQ(window.width, 249);
    EXPECT_EQ(scrollFromOverviewX(strip(4, 0, false), 100, 999), 400);
    EXPECT_EQ(scrollFromOverviewX(strip(4, 0, false), 900, 999), 2997); // at most the maximum
    EXPECT_EQ(scrollFromOverviewX(strip(4, 0, false), -5, 999), 0);
}

TEST(WaveGeometry, RulerTicksEveryIntervalWithMinutesAndSeconds) {
    // A 3-minute track at zoom 1: 5.55 pixels a second, so 10 s (55.5 px) is the first step
    // spaced 30 pixels or more.
    EXPECT_EQ(rulerIntervalSeconds(999, kThreeMinutesMs), 10);
    EXPECT_EQ(rulerIntervalSeconds(999 * 2, kThreeMinutesMs), 3);
    EXPECT_EQ(rulerIntervalSeconds(999 * 8, kThreeMinutesMs), 1);
    EXPECT_EQ(rulerIntervalSeconds(100, 3600000), 120); // none is wide enough
    const auto ticks = rulerTicks(strip(1, 0, false), kThreeMinutesMs);
    ASSERT_EQ(ticks.size(), 18u);
    EXPECT_EQ(ticks[0].text, "|0:00");
    EXPECT_EQ(ticks[0].left, -1);
    EXPECT_EQ(ticks[1].text, "|0:10");
    EXPECT_EQ(ticks[1].left, 55); // round(55.5) - 1
    EXPECT_EQ(ticks[17].text, "|2:50");
    // Scrolled at zoom 8: only the ticks inside the strip, minutes without a leading zero.
    const auto zoomed = rulerTicks(strip(8, 2800, false), kThreeMinutesMs);
    ASSERT_FALSE(zoomed.empty());
    EXPECT_EQ(zoomed.front().text, "|1:04");
    EXPECT_EQ(zoomed[1].text, "|1:05");
    EXPECT_EQ(zoomed[1].left, 2886 - 2800 - 1);
    for (const RulerTick& tick : zoomed)
        EXPECT_LT(tick.left, 999);
    // Movie mode shifts the start to the strip's centre.
    EXPECT_EQ(rulerTicks(strip(1, 0, true), kThreeMinutesMs)[0].left, 498);
}

TEST(WaveGeometry, BarRowsByLevel) {
    struct Case {
        int mid, level;
        BarRows upper, lower;
    };
    const int two = 2 * 32768 / 13 + 1; // the smallest level that is 2 rows on mid 13
    const Case cases[] = {
        {13, 0, {}, {}},
        {13, 32768, {-1, 13, -2, -2}, {15, 25, 26, 26}}, // the top tip falls outside
        {13, two, {0, -1, 12, 13}, {0, -1, 15, 16}},     // low bars are white marks
        {30, 16384, {14, 30, 13, 13}, {32, 44, 45, 45}},
    };
    for (const Case& c : cases) {
        const BarRows upper = upperBar(c.mid, c.level);
        const BarRows lower = lowerBar(c.mid, c.level);
        EXPECT_EQ(
            (std::array{upper.colourTop, upper.colourBottom, upper.whiteTop, upper.whiteBottom}),
            (std::array{c.upper.colourTop, c.upper.colourBottom, c.upper.whiteTop,
                        c.upper.whiteBottom}))
            << c.level;
        EXPECT_EQ(
            (std::array{lower.colourTop, lower.colourBottom, lower.whiteTop, lower.whiteBottom}),
            (std::array{c.lower.colourTop, c.lower.colourBottom, c.lower.whiteTop,
                        c.lower.whiteBottom}))
            << c.level;
    }
}

TEST(WaveGeometry, ZoomLabelsUpToTheScansResolution) {
    // A 3-minute track scanned at W = 999 gets data zoom 8: "16" and "32" are hidden.
    for (const int label : {1, 2, 4, 8})
        EXPECT_TRUE(zoomLabelShown(label, 8)) << label;
    EXPECT_FALSE(zoomLabelShown(16, 8));
    EXPECT_FALSE(zoomLabelShown(32, 8));
    EXPECT_TRUE(zoomLabelShown(1, 0)); // before any scan only zoom 1
    EXPECT_FALSE(zoomLabelShown(2, 0));
    EXPECT_EQ(offeredZoom(32, 8), 8);
    EXPECT_EQ(offeredZoom(4, 8), 4);
    EXPECT_EQ(offeredZoom(2, 0), 1);
}

} // namespace
