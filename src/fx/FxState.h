#pragma once
// The effects' state: per deck the ten switches, the rate sweep and door animation, the sample
// callbacks' state per channel, the installed handles and the 15-band equaliser; and the
// equaliser presets both decks share. User-interface thread only, except the callback states
// (see SampleCallbacks.h).

#include "audio/EngineTypes.h"
#include "context/Clock.h"
#include "fx/SampleCallbacks.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// What the effects' operations take besides this state.
namespace corvala::audio {
class AudioEngine;
}
namespace corvala::deck {
struct DeckState;
}

namespace corvala::fx {

inline constexpr int kBands = 15;
inline constexpr int kFlatPosition = 15; // 0 dB; 0 is +15 dB, 30 is -15 dB
inline constexpr int kDeepestCut = 30;

struct EqPreset {
    std::string name;
    std::string values; // the 15 band positions, each followed by ";"
    bool operator==(const EqPreset&) const = default;
};

struct DeckFx {
    // The switches; each switch's label is lit while it is on.
    bool falseOn = false, doorOn = false, rotateOn = false, cutHighOn = false, cutLowOn = false,
         flangerOn = false, reverbOn = false, echoOn = false, chorusOn = false;

    // The "false" rate sweep and the door animation.
    int falseRate = 0;
    bool falseFalling = true;
    bool doorClosing = false;
    std::string doorSavedEq;
    std::unique_ptr<context::Timer> sweepTimer; // 10 ms
    std::unique_ptr<context::Timer> doorTimer;  // 350 ms

    // One state per channel, so the main and monitor channels never share a buffer or phase.
    RotateState rotateMain, rotateMonitor;
    ReverbState reverbMain, reverbMonitor;
    FlangerState flangerMain, flangerMonitor;
    audio::Handle echoFxMain = 0, echoFxMonitor = 0, chorusFxMain = 0, chorusFxMonitor = 0;
    audio::Handle rotateDspMain = 0, rotateDspMonitor = 0, reverbDspMain = 0, reverbDspMonitor = 0,
                  flangerDspMain = 0, flangerDspMonitor = 0;

    // The equaliser ("Activated equalizer"), its slider positions and installed bands.
    bool eqOn = false;
    std::array<int, kBands> bandPosition{15, 15, 15, 15, 15, 15, 15, 15,
                                         15, 15, 15, 15, 15, 15, 15};
    std::array<audio::Handle, kBands> bandFx{};

    bool panelShown = false;   // the effect panel under the deck
    bool eqPanelShown = false; // the equaliser panel
};

// The deck's FX indicator: lit while any effect or the equaliser is on.
bool anyEffectOn(const DeckFx& fx);

struct FxState {
    FxState(); // with the built-in presets

    std::array<DeckFx, 2> decks;
    DeckFx& deck(int number) { return decks[number == 2 ? 1 : 0]; }
    const DeckFx& deck(int number) const { return decks[number == 2 ? 1 : 0]; }

    // The presets both decks list, in order (the title row is not one of them).
    std::vector<EqPreset> presets;
};

} // namespace corvala::fx
