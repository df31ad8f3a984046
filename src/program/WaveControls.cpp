/*
 * Handles the waveform panel's actions for decks 1 and 2: zoom, scroll, movie mode, clicks that
 * set points or seek, and the display switches. Each action changes a deck's view or the shared
 * switches, then bumps that wave's revision so the strip redraws, and most also refresh. A press
 * that seeks arms a one-shot timer for its deck; if it fires while the deck plays, the deck pauses
 * until the release resumes it. Free functions give the hover time, the past-mix-out test and the
 * scroll actually shown.
 */
#include "program/WaveControls.h"

#include "deck/DeckOperations.h"
#include "deck/DeckTicker.h"
#include "deck/HoverTime.h"
#include "deck/TimeFormat.h"
#include "mixer/Trim.h"
#include "points/TypedPoints.h"
#include "program/Program.h"
#include "wave/WaveGeometry.h"

#include <algorithm>
#include <utility>

namespace corvala::program {

namespace {
// The delay from a seeking press to the pause, used by each deck's hold timer.
constexpr int kHoldPauseMs = 100;

// Any deck number other than 2 maps to the first wave, as Program::deckIndex does.
wave::DeckWave& waveOf(Program& program, int deck) {
    return program.waves[deck == 2 ? 1 : 0];
}

const wave::DeckWave& waveOf(const Program& program, int deck) {
    return program.waves[deck == 2 ? 1 : 0];
}

// Without a scan there are no scanned columns, so 0 is passed on as the limit.
int dataZoomOf(const wave::DeckWave& wave) {
    return wave.scan ? wave.scan->layout().dataZoom : 0;
}

std::string noSongText(int deck) {
    return "No song loaded in player " + std::to_string(deck) +
           "...\r\n\r\nDo you have added some files in Cue list from library ?...";
}
} // namespace

// A seek press still held: after 100 ms it pauses the deck, and the release resumes it.
struct WaveControls::Hold {
    std::unique_ptr<context::Timer> timer;
    bool paused = false;
};

WaveControls::WaveControls(Program& program) : program_(program) {
    for (int deck : {1, 2}) {
        // Deck numbers 1 and 2 use holds 0 and 1; the timer's lambda keeps the deck number.
        auto& hold = holds_[static_cast<std::size_t>(deck - 1)];
        hold = std::make_unique<Hold>();
        // One-shot, like the scan delay: started by pressWaveform, stopped by releaseWaveform.
        hold->timer =
            program.clock.makeTimer(kHoldPauseMs, true, [this, deck] { holdElapsed(deck); });
    }
}

WaveControls::~WaveControls() = default;

void WaveControls::selectZoom(int deck, int zoom) {
    // Ignored while no waveform is shown or a crossfade runs.
    if (!program_.waveSwitches.showWave || program_.automix.mixInProgress) return;
    wave::DeckWave& wave = waveOf(program_, deck);
    deck::DeckState& state = program_.deck(deck);
    // The requested zoom is adjusted against the columns the scan produced.
    wave.view.viewZoom = wave::offeredZoom(zoom, dataZoomOf(wave));
    if (deck::fileExists(state.filePath)) {
        // With a file loaded, a new zoom drops the user-held view and starts from the left, so the
        // strip can follow play again.
        state.viewHeld = false;
        wave.view.scrollPos = 0;
        // Zoomed in, the strip follows the play position: the deck needs a channel for it.
        if (wave.view.viewZoom >= 2) points::openPausedIfClosed(program_, state);
    }
    ++wave.revision;
    program_.refresh();
}

void WaveControls::scrollWave(int deck, int scrollPos, int stripWidth) {
    wave::DeckWave& wave = waveOf(program_, deck);
    // scrollMax bounds the scroll for this width and zoom; an explicit scroll also clears
    // viewHeld, so followPlayPosition moves the strip again.
    wave.view.scrollPos = std::clamp(scrollPos, 0, wave::scrollMax(stripWidth, wave.view.viewZoom));
    program_.deck(deck).viewHeld = false;
    ++wave.revision;
    program_.refresh();
}

void WaveControls::scrollFromOverview(int deck, int x, int overviewWidth, int stripWidth) {
    const wave::WaveView& view = waveOf(program_, deck).view;
    // The overview x becomes a strip scroll from the current geometry, and scrollWave then clamps
    // it.
    const wave::StripGeometry strip{stripWidth, view.viewZoom, view.scrollPos, view.movieMode};
    scrollWave(deck, wave::scrollFromOverviewX(strip, x, overviewWidth), stripWidth);
}

void WaveControls::toggleMovieMode(int deck) {
    wave::DeckWave& wave = waveOf(program_, deck);
    wave.view.movieMode = !wave.view.movieMode;
    // Either mode starts at scroll 0; in movie mode shownScroll derives the scroll from the play
    // position instead.
    wave.view.scrollPos = 0;
    ++wave.revision;
    program_.refresh();
}

void WaveControls::pressWaveform(int deck, const points::WaveformClick& click) {
    deck::DeckState& state = program_.deck(deck);
    // With no file the press only shows the no-song message, even while a crossfade runs.
    if (!deck::fileExists(state.filePath)) {
        program_.inform(noSongText(deck));
        return;
    }
    if (program_.automix.mixInProgress) return;
    // The press pins the view, so followPlayPosition leaves it where it is.
    state.viewHeld = true;
    const points::ClickedPoints set = points::setPointFromWaveform(program_, state, click);
    if (set.play) {
        // Only a click that sets the play point seeks and arms the hold timer.
        deck::commitSeek(program_, state);
        holds_[static_cast<std::size_t>(deck - 1)]->timer->start();
    }
    ++waveOf(program_, deck).revision;
    program_.refresh();
}

void WaveControls::holdElapsed(int deck) {
    deck::DeckState& state = program_.deck(deck);
    // A deck that is no longer playing when the timer fires is not paused, so the release will not
    // resume it.
    if (state.transport != deck::Transport::Playing) return;
    deck::pauseDeck(program_, state);
    holds_[static_cast<std::size_t>(deck - 1)]->paused = true;
}

void WaveControls::releaseWaveform(int deck) {
    Hold& hold = *holds_[static_cast<std::size_t>(deck - 1)];
    hold.timer->stop();
    // exchange clears the flag and returns its old value: only a hold that really paused resumes,
    // and only once.
    if (!std::exchange(hold.paused, false)) return;
    deck::resumeDeck(program_, program_.deck(deck));
    ++waveOf(program_, deck).revision;
}

void WaveControls::toggleShowWave() {
    if (program_.automix.mixInProgress) return;
    wave::WaveSwitches& switches = program_.waveSwitches;
    switches.showWave = !switches.showWave;
    // Without waveforms no peak is measured, so normalising has nothing to go by.
    mixer::setWaveformDisplay(program_, switches.showWave);
    // Switching on only warns that the next load will scan; switching off resets both decks' zoom,
    // scroll and held view.
    if (switches.showWave) {
        program_.warn("Wave-forms will be visible in next loading of song");
    } else {
        for (int deck : {1, 2}) {
            waveOf(program_, deck).view.viewZoom = 1;
            waveOf(program_, deck).view.scrollPos = 0;
            program_.deck(deck).viewHeld = false;
        }
    }
    bumpBoth();
    program_.refresh();
}

void WaveControls::toggleGradient() {
    if (program_.automix.mixInProgress) return;
    // As with the setup switches, the heartbeat rests during the change and its watchdog brings it
    // back.
    program_.heartbeat.stop();
    const bool on = !program_.waveSwitches.gradient;
    program_.waveSwitches.gradient = on;
    // One switch drives both the waveform and the meter gradients.
    program_.meterSwitches.gradient = on;
    bumpBoth();
    program_.inform(on ? "Gradient will be visible in next loading of song"
                       : "Gradient will be not visible in next loading of song");
    program_.heartbeat.enableWatchdog();
    program_.refresh();
}

void WaveControls::toggleMaximized(int deck) {
    wave::WaveView& view = waveOf(program_, deck).view;
    // At most one strip is maximized: all are cleared, then this one takes the flipped value, so a
    // second click on the same strip leaves none maximized.
    const bool maximize = !view.maximized;
    for (int each : {1, 2})
        waveOf(program_, each).view.maximized = false;
    view.maximized = maximize;
    bumpBoth();
    program_.refresh();
}

void WaveControls::setStripWidth(int deck, int stripWidth) {
    wave::DeckWave& wave = waveOf(program_, deck);
    // Widths below 1 and unchanged widths are ignored; the scroll is pulled back within the new
    // maximum.
    if (stripWidth < 1 || stripWidth == wave.view.stripWidth) return;
    wave.view.stripWidth = stripWidth;
    wave.view.scrollPos =
        std::min(wave.view.scrollPos, wave::scrollMax(stripWidth, wave.view.viewZoom));
    ++wave.revision;
}

void WaveControls::bumpBoth() {
    for (wave::DeckWave& wave : program_.waves)
        ++wave.revision;
}

std::string showWaveLabel(bool showWave) {
    return showWave ? "show graph" : "no graph";
}

std::optional<std::string> hoverText(const Program& program, int deck, int x, int stripWidth) {
    // Deck 2 reads the second deck state, any other number the first.
    const deck::DeckState& state = program.decks[deck == 2 ? 1 : 0];
    if (!deck::fileExists(state.filePath)) return std::nullopt;
    const wave::WaveView& view = waveOf(program, deck).view;
    // Seconds are derived through the scroll actually shown, so movie mode's position-driven
    // scroll is used.
    const double seconds =
        deck::waveformHoverSeconds(shownScroll(program, deck, stripWidth), x, stripWidth,
                                   view.viewZoom, view.movieMode, state.lengthMs);
    // Times that hoverTimeShown rejects give no text.
    if (!deck::hoverTimeShown(seconds, state.lengthMs)) return std::nullopt;
    return deck::formatTime(seconds);
}

bool pastMixOut(const Program& program) {
    // True when either deck with a known length and mix-out point has played to or past it;
    // example: length 200000 ms at fraction 0.9 is 180000 ms, past a mix-out at 175000.
    for (const deck::DeckState& deck : program.decks)
        if (deck.lengthMs > 0 && deck.mixOutMs > 0 &&
            double(deck.positionFraction) * deck.lengthMs >= deck.mixOutMs)
            return true;
    return false;
}

int shownScroll(const Program& program, int deck, int stripWidth) {
    const wave::WaveView& view = waveOf(program, deck).view;
    if (!view.movieMode) return view.scrollPos;
    const float position = program.decks[deck == 2 ? 1 : 0].positionFraction;
    // Movie mode ignores the stored scroll and computes one from the play position.
    return wave::movieScroll(stripWidth, view.viewZoom, position);
}

} // namespace corvala::program
