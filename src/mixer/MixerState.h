#pragma once
// The mixer's state: per deck the fader, trim, pan, gain and mute; the crossfader, the master
// level and mute, pause-all, the monitor switch, and the floating readout. Knob offsets are the
// stored state; levels are derived from them when used.

#include "audio/EngineTypes.h"
#include "mixer/MixerGeometry.h"
#include "mixer/Slider.h"

#include <array>
#include <atomic>
#include <string>

namespace corvala::mixer {

struct DeckMixer {
    Slider fader{kFaderTrack, kFaderKnob, 0};
    Slider trim{kTrimTrack, kTrimKnob, 0};
    Slider pan{kPanTrack, kPanKnob, (kPanTrack - kPanKnob) / 2};
    Slider gain{kGainTrack, kGainKnob, 0};
    int peakLevel = 0; // 0..32768, measured by the waveform scan
    bool normaliseOn = true;
    int savedTrimTop = 0; // the trim knob while normalisation is off
    bool muted = false;
    bool gainEnabled = false;
    // The gain stage reads this on the mixing thread at every buffer: the only value the
    // mixer shares across threads, hence atomic and never locked.
    std::atomic<float> gainValue{1.0f};
    audio::Handle gainDspMain = 0, gainDspMonitor = 0;
    bool faderRed = false; // drawn red while an automix ramps this deck
    // The deck's pre-listen on the monitor device: its fader ("Vol Monitor N"), its mute (the
    // small "1" / "2") and where its knob was while the monitor output was off.
    Slider monitor{kMonitorTrack, kMonitorKnob, 0};
    bool monitorMuted = false;
    int savedMonitorTop = 0;
    std::string panReadout = "Left: 100% Right: 100%";

    double faderLevel() const { return fader.level(); }
    double monitorLevel() const { return monitor.level(); }
};

struct MixerState {
    std::array<DeckMixer, 2> decks;
    DeckMixer& deck(int number) { return decks[number == 2 ? 1 : 0]; }
    const DeckMixer& deck(int number) const { return decks[number == 2 ? 1 : 0]; }

    Slider crossfader{kCrossTrack, kCrossKnob, (kCrossTrack - kCrossKnob) / 2};
    Slider master{kFaderTrack, kFaderKnob, 0};
    bool masterMuted = false;
    int savedMasterTop = 0;
    bool pauseAllOn = false;
    int pauseAllCode = 0;

    bool monitorDeviceReady = false; // a monitor device was initialised
    bool monitorFollowsMix = false;  // "mix": the headphones hear the decks as the mix does
    Slider masterMonitor{kMonitorTrack, kMonitorKnob, 0};
    bool micMuted = true; // "in"
    Slider mic{kMonitorTrack, kMonitorKnob, kMonitorTrack - kMonitorKnob};

    // The floating readout shown while a knob is held.
    std::string readout;
    bool readoutShown = false;
};

} // namespace corvala::mixer
