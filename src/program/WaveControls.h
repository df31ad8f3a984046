#pragma once
// What the waveform view's controls do: zoom, scroll, the step/movie switch, presses on the
// strip, the waveform and gradient switches and "Click to maximize". Each takes the deck's
// number (1 or 2); whatever changes what a strip shows bumps that deck's wave revision.
// User-interface thread only.
//
// Scroll positions are pixels of the zoomed track of the strip as it is on screen, so the
// operations that clamp or convert them take the strip's width in pixels.

#include "points/WaveformClick.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace corvala::context {
class Timer;
}

namespace corvala::program {

struct Program;

class WaveControls {
  public:
    explicit WaveControls(Program& program);
    ~WaveControls();
    WaveControls(const WaveControls&) = delete;
    WaveControls& operator=(const WaveControls&) = delete;

    // A zoom label ("1" … "32"); ignored while the waveform is off or a mix runs.
    void selectZoom(int deck, int zoom);
    // The user moved the scroll bar.
    void scrollWave(int deck, int scrollPos, int stripWidth);
    // A press at x on the overview strip of width `overviewWidth`.
    void scrollFromOverview(int deck, int x, int overviewWidth, int stripWidth);
    void toggleMovieMode(int deck);
    // A press on the strip sets a point (by the deck's click target, the button and the
    // modifiers) and seeks when it set the play position; holding such a press for 100 ms
    // pauses a playing deck until the release.
    void pressWaveform(int deck, const points::WaveformClick& click);
    void releaseWaveform(int deck);
    // "show graph" / "no graph".
    void toggleShowWave();
    void toggleGradient();
    // "Click to maximize": this deck's strip takes the free height, the other's shrinks.
    void toggleMaximized(int deck);
    // The strip was laid out anew: the scroll stays inside the new range.
    void setStripWidth(int deck, int stripWidth);

  private:
    struct Hold;
    void holdElapsed(int deck);
    void bumpBoth();

    Program& program_;
    std::array<std::unique_ptr<Hold>, 2> holds_;
};

// The waveform switch's label.
std::string showWaveLabel(bool showWave);

// The time under the pointer at x on the deck's strip of width `stripWidth`, as mm:ss.mmm;
// nothing outside the track or without a file.
std::optional<std::string> hoverText(const Program& program, int deck, int x, int stripWidth);

// The play line turns red once either deck has reached its mix-out point.
bool pastMixOut(const Program& program);

// The scroll position the strip shows: the user's in step mode, the play position's in movie
// mode (the cursor stays at the centre).
int shownScroll(const Program& program, int deck, int stripWidth);

} // namespace corvala::program
