#include "program/Program.h"

#include "fx/FxWiring.h"
#include "points/Loop.h"
#include "tempo/BpmDetection.h"
#include "vinyl/VinylWiring.h"

namespace corvala::program {

Program::Program(audio::AudioEngine& engine, context::Clock& clock)
    : automix::AutomixContext(engine, clock), scanners{wave::WaveScanner(engine),
                                                       wave::WaveScanner(engine)} {
    hooks.loop = points::checkLoop;
    hooks.pitchReset = [this](deck::DeckState& deck) {
        tempo::resetPitchAndTempo(tempoState.pitchOf(deck), deck);
    };
    library.adder.detectBpm = [this](const std::string& path) {
        return tempo::detectBpmNow(*this, tempoState, path);
    };
    wireDeckWaves(*this);
    fx::wireEffects(*this, effects);
    vinyl.mixRunning = [this] { return automix.mixInProgress; };
    vinyl::wireVinyl(*this, vinyl, [this](deck::DeckState& deck) { return turntableOf(deck); });
    record.timer = clock.makeTimer(record::kRecordTickMs, false,
                                   [this] { record::tickRecording(recordDesk()); });
}

Program::~Program() {
    stopScans(*this);
}

} // namespace corvala::program
