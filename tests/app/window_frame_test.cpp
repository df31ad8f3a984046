// The window frame's arithmetic: which view requests pass, the list fonts at each width, edge
// drags and the compact-window icon.

#include "app/WindowFrame.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvala::app;

namespace {

TEST(WindowFrame, AViewOpensInASettledWindowWaitsForACrossfadeAndNeverOpensTwice) {
    // The fields not named take their defaults; settled is the baseline that each case alters.
    const ViewGate settled{.layoutSettled = true, .startupComplete = true};
    // Copies settled and applies one change, so each case differs from the baseline in a single
    // field.
    const auto with = [&](auto change) {
        ViewGate gate = settled;
        change(gate);
        return gate;
    };
    struct Case {
        const char* name;
        View current, wanted;
        ViewGate gate;
        ViewAnswer answer;
    };
    const Case cases[] = {
        {"settled", View::ListView, View::PlatterView, settled, ViewAnswer::Open},
        {"already open", View::ListView, View::ListView, settled, ViewAnswer::Ignore},
        {"crossfade", View::ListView, View::ConsoleView,
         with([](ViewGate& g) { g.mixInProgress = true; }), ViewAnswer::AfterMix},
        {"crossfade, already open", View::ConsoleView, View::ConsoleView,
         with([](ViewGate& g) { g.mixInProgress = true; }), ViewAnswer::Ignore},
        {"within the settle time", View::ListView, View::PlatterView,
         with([](ViewGate& g) { g.layoutSettled = false; }), ViewAnswer::Ignore},
        {"starting", View::ListView, View::PlatterView,
         with([](ViewGate& g) { g.startupComplete = false; }), ViewAnswer::Ignore},
        {"waveforms off", View::ListView, View::WaveformView,
         with([](ViewGate& g) { g.waveformOff = true; }), ViewAnswer::NeedsWaves},
        {"waveforms off, other view", View::WaveformView, View::ListView,
         with([](ViewGate& g) { g.waveformOff = true; }), ViewAnswer::Open},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answerViewRequest(c.current, c.wanted, c.gate), c.answer) << c.name;
    // Only these two codes are fixed here; the round trip of all four is checked at the end of
    // this file.
    EXPECT_EQ(afterFadeFor(View::ListView), 1);
    EXPECT_EQ(afterFadeFor(View::ConsoleView), 4);
}

TEST(WindowFrame, ListFontsFollowTheWidthWithHalvesToEven) {
    struct Case {
        int width, pointSize, rowHeight;
    };
    // The widths cover a screen narrower than 1024 (800) as well as four common desktop widths.
    for (const Case c : {Case{1024, 13, 26}, Case{1280, 16, 32}, Case{1536, 20, 39},
                         Case{1920, 24, 49}, Case{800, 10, 20}}) {
        EXPECT_EQ(listFontFor(c.width).pointSize, c.pointSize) << c.width;
        EXPECT_EQ(listFontFor(c.width).rowHeight, c.rowHeight) << c.width;
    }
}

TEST(WindowFrame, ADraggedEdgeFollowsTheMouseAndTheOppositeEdgeStays) {
    const Rect start{100, 50, 1300, 900};
    struct Case {
        Edge edge;
        int dx, dy;
        Rect expected;
    };
    // Left and top move the origin and shrink the size by as much, so the right edge stays at 1400
    // and the bottom at 950; Left by 40 gives x 140 and width 1260, and the 7 pixels of dy are
    // ignored for a side edge. Past the limit the size floors at 200 wide and 120 high, with x =
    // 1200 and y = 830 keeping the far edges put.
    const Case cases[] = {
        {Edge::Right, -400, 0, {100, 50, 900, 900}},  {Edge::Left, 40, 7, {140, 50, 1260, 900}},
        {Edge::Top, 3, -30, {100, 20, 1300, 930}},    {Edge::Bottom, 0, 100, {100, 50, 1300, 1000}},
        {Edge::Right, -5000, 0, {100, 50, 200, 900}}, // never thinner than the frame
        {Edge::Left, 5000, 0, {1200, 50, 200, 900}},  {Edge::Top, 0, 5000, {100, 830, 1300, 120}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dragEdge(start, c.edge, c.dx, c.dy), c.expected)
            << static_cast<int>(c.edge) << " by " << c.dx << "," << c.dy;
    // A 900-pixel window is laid out as 1024 wide and scrolls.
    EXPECT_TRUE(windowScrolls(900, 900));
    // Under 600 pixels high scrolls even at 1300 wide, while exactly 1024 by 600 does not, which
    // puts the boundary at those values.
    EXPECT_TRUE(windowScrolls(1300, 599));
    EXPECT_FALSE(windowScrolls(1024, 600));
}

TEST(WindowFrame, TheCompactIconTogglesBetweenSmallAndDesktopSized) {
    struct Case {
        int width, height, screenWidth, screenHeight;
        CompactPlan plan;
    };
    // From a large window the icon gives 1024 by 600; from 1024 by 600 it gives 1904 by 1020, 16
    // and 60 pixels under the 1920 by 1080 screen.
    const Case cases[] = {
        {1300, 1000, 1920, 1080, {false, 1024, 600}},
        {1024, 600, 1920, 1080, {false, 1904, 1020}},
        {1024, 900, 1920, 1080, {false, 1904, 600}},
        {1000, 600, 1280, 650, {true, 0, 0}},      // a low screen: maximised
        {1000, 600, 1000, 650, {true, 1024, 650}}, // also narrow: 1024 wide, maximised
    };
    for (const Case& c : cases) {
        // The same screen size is passed for both size pairs the function takes.
        const CompactPlan plan = compactWindow(c.width, c.height, c.screenWidth, c.screenHeight,
                                               c.screenWidth, c.screenHeight);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(plan.maximise, c.plan.maximise);
        EXPECT_EQ(plan.width, c.plan.width);
        EXPECT_EQ(plan.height, c.plan.height);
    }
}

} // namespace

TEST(WindowFrame, EachViewShowsItsAreasAndTheZoomsShareTheListRoom) {
    struct Case {
        const char* name;
        View view;
        bool cueZoomed, libraryZoomed;
        ViewAreas areas;
    };
    // Each expected ViewAreas names only the flags it sets; zooming either the cue or the library
    // leaves that area alone out of the two the list view shows.
    const Case cases[] = {
        {"list", View::ListView, false, false, {.library = true, .cue = true}},
        {"list, cue zoomed", View::ListView, true, false, {.cue = true}},
        {"list, library zoomed", View::ListView, false, true, {.library = true}},
        {"wave", View::WaveformView, false, false, {.cue = true, .wavesShareHeight = true}},
        {"vinyl", View::PlatterView, false, false, {.platters = true}},
        {"console", View::ConsoleView, false, false, {.cue = true, .equalisers = true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(areasOf(c.view, c.cueZoomed, c.libraryZoomed), c.areas) << c.name;
}

// The settings file counts from the waveform view; 0 and unknown codes open the list view.
TEST(WindowFrame, TheSavedViewCodeRoundTrips) {
    for (View view : {View::ListView, View::WaveformView, View::PlatterView, View::ConsoleView})
        EXPECT_EQ(viewFromSetting(settingForView(view)), view);
    EXPECT_EQ(settingForView(View::WaveformView), 1);
    EXPECT_EQ(settingForView(View::ListView), 4);
    // Codes on both sides of the valid range 1 to 4, 0, -1 and 5, fall back to the list view.
    for (int code : {0, -1, 5})
        EXPECT_EQ(viewFromSetting(code), View::ListView) << code;
    // viewForAfterFade must undo afterFadeFor for every code from 1 to 4.
    for (int code = 1; code <= 4; ++code)
        EXPECT_EQ(afterFadeFor(viewForAfterFade(code)), code);
}
