#pragma once
// The whole program's state, without a window: every subsystem's context stacked up (decks,
// mixer, automix) plus the library, with the subsystems that sit beside them hooked in. The
// main window, the offline renderer and the tests each hold one.

#include "automix/AutomixContext.h"
#include "library/LibraryState.h"
#include "points/LoopControls.h"
#include "points/PositionPresets.h"
#include "wave/DeckWave.h"
#include "wave/WaveScanner.h"

#include <array>
#include <vector>

namespace corvala::program {

struct Program : automix::AutomixContext {
    Program(audio::AudioEngine& engine, context::Clock& clock);

    library::LibraryState library;

    // Waveforms, meters and spectra: per deck (index = deck number - 1) and their switches.
    std::array<wave::DeckWave, 2> waves;
    std::array<wave::WaveScanner, 2> scanners;
    wave::WaveSwitches waveSwitches;
    wave::MeterSwitches meterSwitches;

    points::LoopTiming loopTiming;
    std::vector<points::PositionPreset> positionPresets; // every file's, in file order
};

} // namespace corvala::program
