#pragma once
// The geometry of the program's own window frame: which views may open, how the list fonts
// follow the window width, where a dragged edge puts the window and what the compact-window
// icon makes of it. Pure arithmetic on sizes, so that the frame's widgets only apply it.

namespace corvala::app {

enum class View { ListView, WaveformView, PlatterView, ConsoleView };

// The code the fade-out hands to the view routine: 1 list … 4 console.
int afterFadeFor(View view);

struct ViewGate {
    bool mixInProgress = false;
    bool scanRunning = false; // on either deck
    bool layoutSettled = false;
    bool startupComplete = false;
    bool waveformOff = false;
};

// A view button may start the fade to `wanted` only in a settled window with no crossfade or
// scan running, when it is not the view already open (and, for the waveform view, when
// waveforms are drawn).
bool mayOpenView(View current, View wanted, const ViewGate& gate);

struct ListFont {
    int pointSize = 13;
    int rowHeight = 26;
};

// The list grids scale with the window width from 13 points and 26-pixel rows at 1024 pixels,
// halves rounding to even.
ListFont listFontFor(int windowWidth);

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

enum class Edge { Top, Bottom, Left, Right };

// The window after the `edge` has been dragged by (dx, dy) from `start`: that edge follows the
// mouse, the opposite one stays. The window never gets smaller than a frame can hold.
Rect dragEdge(const Rect& start, Edge edge, int dx, int dy);

// The layout is that of at least 1024 × 600; a smaller window scrolls over it.
inline constexpr int kLayoutWidth = 1024;
inline constexpr int kLayoutHeight = 600;
bool windowScrolls(int width, int height);

struct CompactPlan {
    bool maximise = false;
    int width = 0, height = 0; // the normal window's new size (0 = unchanged)
};

// The compact-window icon on a primary screen of `screenHeight` and a desktop of
// `desktopWidth` × `desktopHeight`: a large normal window becomes 1024 × 600 and a small one
// fills the desktop; on a screen lower than 651 pixels the window is maximised instead (at
// 1024 wide when the screen is also narrower than that).
CompactPlan compactWindow(int windowWidth, int windowHeight, int screenWidth, int screenHeight,
                          int desktopWidth, int desktopHeight);

} // namespace corvala::app
