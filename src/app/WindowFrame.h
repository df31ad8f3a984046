#pragma once
// The geometry of the program's own window frame: which views may open, how the list fonts
// follow the window width, where a dragged edge puts the window and what the compact-window
// icon makes of it. Pure arithmetic on sizes, so that the frame's widgets only apply it.

namespace corvala::app {

enum class View { ListView, WaveformView, PlatterView, ConsoleView };

// What the window does once a fade-out has cleared it (`afterFade`): 1 to 4 open a view, the
// others are these.
inline constexpr int kCompactWindow = 5;
inline constexpr int kPulseFade = 6; // fade in again: " Fader FX "
inline constexpr int kEdgeDragged = 7;
inline constexpr int kToggleMaximised = 8;
inline constexpr int kShutDown = 9;

// The code the fade-out hands to the view routine: 1 list … 4 console.
int afterFadeFor(View view);
// The view a fade-out code opens, for the codes 1 to 4.
View viewForAfterFade(int code);

// The settings file counts the views from the waveform view: 1 waveform, 2 platter, 3 console,
// 4 list; 0 (never saved) and anything unknown open the list view.
View viewFromSetting(int code);
int settingForView(View view);

// What the frame keeps of the window's arrangement.
struct FrameState {
    View currentView = View::ListView;
    bool edgeDragging = false;  // an edge followed by hand, from the first move on
    bool titleDragging = false; // the window moved by its title strip
    bool cueGridZoomed = false; // the cue list takes the library's room ("Zoom cue grid")
    bool libraryZoomed = false; // the library takes the cue list's room ("Zoom play list")
};

// The areas a view shows besides those every view shows (decks, mixer, tempo strips and the
// waveform strips).
struct ViewAreas {
    bool library = false;
    bool cue = false;
    bool platters = false;
    bool equalisers = false;
    bool wavesShareHeight = false; // both waveform strips take the free height
    bool operator==(const ViewAreas&) const = default;
};
ViewAreas areasOf(View view, bool cueGridZoomed, bool libraryZoomed);

struct ViewGate {
    bool mixInProgress = false;
    bool layoutSettled = false;
    bool startupComplete = false;
    bool waveformOff = false;
};

// What a view button does. A running waveform scan never holds a view back: its picture lands
// in the new arrangement.
enum class ViewAnswer {
    Open,        // fade to the wanted view now
    AfterMix,    // a crossfade runs: the view waits, named in the status line, and opens after it
    Ignore,      // already open, or the window is still settling (its view buttons are hidden)
    NeedsWaves,  // the waveform view while waveforms are off: said in the status line
};
ViewAnswer answerViewRequest(View current, View wanted, const ViewGate& gate);

// The view buttons' own captions.
const char* viewCaption(View view);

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
