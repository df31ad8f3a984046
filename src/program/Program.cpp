#include "program/Program.h"

#include "fx/FxWiring.h"
#include "points/Loop.h"
#include "tempo/BpmDetection.h"
#include "tempo/TempoChange.h"
#include "vinyl/VinylWiring.h"

namespace corvala::program {

Program::Program(audio::AudioEngine& engine, context::Clock& clock)
    : automix::AutomixContext(engine, clock), scanners{wave::WaveScanner(engine, clock.jobs()),
                                                       wave::WaveScanner(engine, clock.jobs())} {
    hooks.loop = points::checkLoop;
    hooks.pitchReset = [this](deck::DeckState& deck) {
        tempo::abortTempoChange(*this, tempoState, deck);
        tempo::resetPitchAndTempo(tempoState.pitchOf(deck), deck);
    };
    tempoState.fileSwapped = [this](deck::DeckState& deck, const std::string& path) {
        showSwappedFile(*this, deck, path);
    };
    library.adder.detectBpm = [this](const std::string& path) {
        return tempo::detectBpmNow(*this, tempoState, path);
    };
    wireDeckWaves(*this);
    fx::wireEffects(*this, effects);
    hooks.trackLoading = [this, loading = std::move(hooks.trackLoading)](deck::DeckState& deck) {
        deck::call(loading, deck);
        tempo::abortTempoChange(*this, tempoState, deck);
    };
    vinyl.mixRunning = [this] { return automix.mixInProgress; };
    vinyl::wireVinyl(*this, vinyl, [this](deck::DeckState& deck) { return turntableOf(deck); });
    record.timer = clock.makeTimer(record::kRecordTickMs, false,
                                   [this] { record::tickRecording(recordDesk()); });
}

Program::~Program() {
    stopScans(*this);
}

} // namespace corvala::program
