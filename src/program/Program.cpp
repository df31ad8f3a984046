#include "program/Program.h"

#include "points/Loop.h"
#include "tempo/BpmDetection.h"

namespace corvala::program {

Program::Program(audio::AudioEngine& engine, context::Clock& clock)
    : automix::AutomixContext(engine, clock), scanners{wave::WaveScanner(engine),
                                                       wave::WaveScanner(engine)} {
    hooks.loop = points::checkLoop;
    library.adder.detectBpm = tempo::detectBpm;
    wireDeckWaves(*this);
    record.timer = clock.makeTimer(record::kRecordTickMs, false,
                                   [this] { record::tickRecording(recordDesk()); });
}

Program::~Program() {
    stopScans(*this);
}

} // namespace corvala::program
