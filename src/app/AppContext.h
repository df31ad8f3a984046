#pragma once
// The one application-wide state object: the engine and clock, both decks, settings, session
// log, cue list, mixer and the start-up and window flags. Owned by the main window (or by a
// test, or by the offline renderer) and alive until the process ends.

#include "app/Clock.h"
#include "app/SessionLog.h"
#include "app/Settings.h"
#include "automix/AutomixState.h"
#include "cue/CueModel.h"
#include "deck/DeckState.h"
#include "library/LibraryState.h"
#include "mixer/MixerState.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::app {

enum class FadeDirection { FadeIn, FadeOut };

// How the program's logic talks to the person in front of it. The main window fills these
// with message boxes and repaints; tests record what was said.
struct UserInterface {
    std::function<void(const std::string&)> warn;
    std::function<void(const std::string&)> inform;
    std::function<bool(const std::string&)> ask;
    std::function<void()> refresh; // state changed: repaint what shows it
};

// The heartbeat that drives the position ticks, its watchdog and the delayed restart.
struct DeckTimers {
    std::unique_ptr<Timer> heartbeat;      // 40 ms
    std::unique_ptr<Timer> watchdog;       // 500 ms, one shot
    std::unique_ptr<Timer> delayedRestart; // 250 ms, one shot
    std::unique_ptr<Timer> rewind;         // 80 ms, while a rewind button is held
    int rewindDeck = 0;
    int heartbeatRuns = 0; // counts runs for the periodic monitor resynchronisation
};

// What the cue list holds and which entry the decks load.
struct CueState {
    cue::CueList list;
    cue::CueCatalog catalog;
    int selectedCueRow = 0;     // 1-based entry; 0 = none
    int selectedCueListRow = 0; // 1-based catalog position; 0 = none
    int cueRowShift = 0;
    int cueTarget = 1;
    bool moveMode = false;
    int moveFromRow = 0;
    bool clickGuard = false;
    std::unique_ptr<Timer> clickGuardTimer; // clears clickGuard; made on first use
};

struct AppContext {
    AppContext(audio::AudioEngine& engine, Clock& clock);
    ~AppContext();

    audio::AudioEngine& engine;
    Clock& clock;
    UserInterface ui;

    std::string exeFolder; // with a trailing separator
    std::string dataRoot;  // no trailing separator
    bool is64Bit = true;
    bool layoutSettled = false;
    bool startupComplete = false;

    std::array<deck::DeckState, 2> decks{deck::DeckState(1), deck::DeckState(2)};
    deck::DeckState& deck(int number) { return decks[number == 2 ? 1 : 0]; }
    deck::DeckState& otherDeck(const deck::DeckState& one) { return deck(3 - one.id.number); }

    Settings settings;
    SessionLog log;
    CueState cue;
    library::LibraryState library;
    mixer::MixerState mixer;
    automix::AutomixState automix;
    DeckTimers timers;

    int automixFadeMs = 8000;
    bool mixInProgress = false;
    bool waveRedrawPending = false;
    FadeDirection fadeDirection = FadeDirection::FadeIn;
    int afterFade = 0;
    int outputDevice = 1;
    int monitorDevice = 0;

    std::string statusLine, statusLine2, windowCaption, infoBar, loadText;

    std::string dataPath(const std::string& relative) const { return dataRoot + "/" + relative; }
    void warn(const std::string& text) const;
    void inform(const std::string& text) const;
    void refresh() const;
};

} // namespace corvala::app
