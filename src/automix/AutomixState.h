#pragma once
// The automix engine's state, held by the AutomixContext: the slide time, the mix in hand and
// its ramp, the switches, the slide-time controls and the engine's own timers.

#include "context/Clock.h"
#include "mixer/MixerGeometry.h"
#include "mixer/Slider.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>

namespace corvala::automix {

// The deck that comes in during the current or last mix.
enum class MixDirection { ToDeck1, ToDeck2 };

enum class SlideChoice { Instant, Medium, Custom };

struct AutomixState {
    // Start-up reads "deck 1 to deck 2": the last mix counts as having brought deck 1 in, so
    // the first one, flipped, brings deck 2 in while deck 1 plays.
    MixDirection mixDirection = MixDirection::ToDeck1;
    int automixFadeMs = 8000;   // the slide time
    bool mixInProgress = false; // a crossfade's timer drives the displays; the heartbeat rests
    int mixProgress = 0;        // ms of audio time the running crossfade has covered
    bool mixRunning = false;    // started and not finished, paused or not
    bool mixPaused = false;     // F4
    bool automixOn = true;      // "auto"
    bool randomOrder = false;   // "rando"
    // A track without a mix point of its own mixes out where its music ends, not after its
    // trailing silence (the waveform scan measures where that is).
    bool mixAtMusicEnd = true;
    bool requestBusy = false;   // a mix request or pause is being handled
    std::array<float, 2> startLevel{}; // each deck's fader level when the mix started
    std::array<int, 2> startTop{};     // and its knob position then
    int startCrossfader = 0;
    int displayPhase = 0;
    bool cueViewRed = false; // the cue view is drawn red while the ramp runs

    // The ramp follows audio time: progress = progressBase + (now - resumedAtMs).
    int progressBase = 0;
    std::int64_t resumedAtMs = 0;
    bool rampCounting = false;
    // The ramp never outlasts the outgoing song: what it had left when the mix started (or
    // turned back). A song not much longer than the slide time goes out in what it has.
    int rampLimitMs = std::numeric_limits<int>::max();
    // The ramp length the engine's volume slides were started for; a new slide time or limit
    // starts them again.
    int slideLengthMs = 0;

    // Slide time controls.
    SlideChoice slideChoice = SlideChoice::Medium;
    std::string customText = "08";
    mixer::Slider slideSlider{mixer::kSlideTrack, mixer::kSlideKnob, 24};
    std::string slideLabel = "Slide time: 8 seconds";
    bool slidePanelShown = false;

    // What the windows tell the engine. The main window keeps these current.
    bool cueViewShown = true;
    bool platterViewsShown = false;

    int freeDeck = 0; // the deck that loads the next song when its timer fires

    std::unique_ptr<context::Timer> mixTimer;       // 40 ms, stopped at the start of each tick
    std::unique_ptr<context::Timer> nextSongTimer;  // 500 ms, one shot
    std::unique_ptr<context::Timer> displayRestart; // 500 ms, one shot
    std::unique_ptr<context::Timer> slidePanelHide; // 1000 ms, one shot

    std::mt19937 random{std::random_device{}()};

    // Observers of the mixes, for progress reports; either may be empty.
    std::function<void(int incomingDeck)> onMixStarted;
    std::function<void(int incomingDeck)> onMixFinished;
    // Asked before a next song follows the incoming one out of turn: when the incoming song ends
    // during its own crossfade (`mixRunning` still set), and when a crossfade finishes with the
    // incoming song already past its mix-out point. False lets it end without one (a render's
    // last song). Empty: it follows.
    std::function<bool(int incomingDeck)> nextMayFollow;
};

} // namespace corvala::automix
