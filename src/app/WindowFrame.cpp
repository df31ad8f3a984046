/*
 * Maps views to and from the two number codes the program stores (fade-out codes and settings
 * codes), says which areas each view shows and how a view button is answered, and does the
 * window-size arithmetic for font scaling, edge dragging, scrolling and the compact-window icon.
 * Every function is pure and shares no state, so the caller may call them in any order.
 */
#include "app/WindowFrame.h"

#include "library/CatalogTotals.h"

#include <algorithm>

namespace corvala::app {

namespace {

// Room for the title strip, an edge on each side and a little of the decks.
constexpr int kSmallestFrameWidth = 200;
constexpr int kSmallestFrameHeight = 120;

} // namespace

int afterFadeFor(View view) {
    // The enum order ListView, WaveformView, PlatterView, ConsoleView gives the codes 1 to 4, so
    // ConsoleView becomes 4.
    return static_cast<int>(view) + 1;
}

View viewForAfterFade(int code) {
    // Out-of-range codes are clamped first, so 0 opens the list view and 9 opens the console view.
    return static_cast<View>(std::clamp(code, 1, 4) - 1);
}

View viewFromSetting(int code) {
    switch (code) {
    case 1:
        return View::WaveformView;
    case 2:
        return View::PlatterView;
    case 3:
        return View::ConsoleView;
    default:
        return View::ListView;
    }
}

int settingForView(View view) {
    switch (view) {
    case View::WaveformView:
        return 1;
    case View::PlatterView:
        return 2;
    case View::ConsoleView:
        return 3;
    case View::ListView:
        break;
    }
    // The list view is counted last here, unlike the fade-out codes where it is 1.
    return 4;
}

// A zoom takes the other list's room; the platters take the place of both lists.
ViewAreas areasOf(View view, bool cueGridZoomed, bool libraryZoomed) {
    // In the list view a cue-grid zoom hides the library. A library zoom hides the cue list only
    // while the cue grid is not zoomed, so with both zooms set only the cue list shows.
    switch (view) {
    case View::ListView:
        return {.library = !cueGridZoomed, .cue = !libraryZoomed || cueGridZoomed};
    case View::WaveformView:
        return {.cue = true, .wavesShareHeight = true};
    case View::PlatterView:
        return {.platters = true};
    case View::ConsoleView:
        return {.cue = true, .equalisers = true};
    }
    return {};
}

ViewAnswer answerViewRequest(View current, View wanted, const ViewGate& gate) {
    // Ignore is checked first, so re-asking for the waveform view while it is open and waves are
    // off stays silent.
    if (wanted == current || !gate.layoutSettled || !gate.startupComplete)
        return ViewAnswer::Ignore;
    if (wanted == View::WaveformView && gate.waveformOff) return ViewAnswer::NeedsWaves;
    // A missing waveform outranks a running mix, so the user is told about the waves at once
    // instead of waiting for the mix.
    return gate.mixInProgress ? ViewAnswer::AfterMix : ViewAnswer::Open;
}

const char* viewCaption(View view) {
    switch (view) {
    case View::ListView:
        return "List mode";
    case View::WaveformView:
        return "Wave mode";
    case View::PlatterView:
        return "Vinyl mode";
    case View::ConsoleView:
        return "Console mode";
    }
    return "";
}

ListFont listFontFor(int windowWidth) {
    // At 1280 pixels the scale is 1.25, giving 16.25 rounded to 16 points and 32.5 rounded to even
    // 32-pixel rows.
    const double scale = static_cast<double>(windowWidth) / kLayoutWidth;
    return {static_cast<int>(library::roundHalfEven(scale * 13)),
            static_cast<int>(library::roundHalfEven(scale * 26))};
}

Rect dragEdge(const Rect& start, Edge edge, int dx, int dy) {
    Rect moved = start;
    switch (edge) {
    case Edge::Top:
        // The top edge may not pass the smallest height. For a height of 300 and dy 250, dy
        // becomes 180, giving top + 180 and height 120; negative dy is not limited.
        dy = std::min(dy, start.height - kSmallestFrameHeight);
        moved.top += dy;
        moved.height -= dy;
        break;
    case Edge::Bottom:
        moved.height = std::max(kSmallestFrameHeight, start.height + dy);
        break;
    case Edge::Left:
        // This matches the top edge: the left edge stops once the width reaches the smallest frame
        // width.
        dx = std::min(dx, start.width - kSmallestFrameWidth);
        moved.left += dx;
        moved.width -= dx;
        break;
    case Edge::Right:
        moved.width = std::max(kSmallestFrameWidth, start.width + dx);
        break;
    }
    return moved;
}

bool windowScrolls(int width, int height) {
    // Either dimension alone below the layout size is enough to scroll.
    return width < kLayoutWidth || height < kLayoutHeight;
}

CompactPlan compactWindow(int windowWidth, int windowHeight, int screenWidth, int screenHeight,
                          int desktopWidth, int desktopHeight) {
    if (screenHeight < 651) {
        // Even when maximising on a narrow screen, the normal size to restore is set to 1024 wide
        // by the desktop height.
        if (screenWidth < kLayoutWidth) return {true, kLayoutWidth, desktopHeight};
        return {true, 0, 0};
    }
    // Width and height are decided separately: a 1280 × 500 window becomes 1024 wide and
    // desktopHeight - 60 high.
    return {false, windowWidth > kLayoutWidth ? kLayoutWidth : desktopWidth - 16,
            windowHeight > kLayoutHeight ? kLayoutHeight : desktopHeight - 60};
}

} // namespace corvala::app
