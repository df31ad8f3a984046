/*
 * Builds the program's state and hooks its subsystems together. The base context gets the engine
 * and clock, and each deck gets a wave scanner on the clock's job runner. The constructor then
 * wires tempo detection, the waveform timers, effects, turntables, deck events, track analyses and
 * the recording tick, all capturing this program.
 */
#include "program/Program.h"

#include "fx/FxWiring.h"
#include "program/AnalysisWiring.h"
#include "program/DeckEvents.h"
#include "tempo/BpmDetection.h"
#include "vinyl/VinylWiring.h"

namespace corvala::program {

Program::Program(audio::AudioEngine& engine, context::Clock& clock)
    : automix::AutomixContext(engine, clock), scanners{wave::WaveScanner(engine, clock.jobs()),
                                                       wave::WaveScanner(engine, clock.jobs())} {
    // Files added to the library get their tempo through this program's tempo state.
    library.adder.detectBpm = [this](const std::string& path) {
        return tempo::detectBpmNow(*this, tempoState, path);
    };
    wireDeckWaves(*this);
    fx::wireEffects(*this, effects);
    vinyl.mixRunning = [this] { return automix.mixInProgress; };
    vinyl::wireVinyl(*this, vinyl, [this](deck::DeckState& deck) { return turntableOf(deck); });
    wireDeckEvents(*this);
    wireTrackAnalyses(*this);
    record.timer = clock.makeTimer(record::kRecordTickMs, false,
                                   [this] { record::tickRecording(recordDesk()); });
}

Program::~Program() {
    stopScans(*this);
}

} // namespace corvala::program
