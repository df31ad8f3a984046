#pragma once
// The waveform and meter switches and each deck's view mode, as the settings file keeps them.

namespace corvala::context {
struct Settings;
}

namespace corvala::program {

struct Program;

// At start-up, once the settings are read. Values the file left unsaved (-1) keep the start
// values: waveforms, the play line, gradients and meters on, step mode. Waveforms off also turn
// normalisation off, as no scan measures a peak then.
void applyWaveSettings(Program& program, const context::Settings& settings);
// At shut-down, before the settings are written.
void collectWaveSettings(const Program& program, context::Settings& settings);

} // namespace corvala::program
