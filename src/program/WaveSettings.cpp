/*
 * Moves the waveform and meter switches and the two decks' movie modes between the program and the
 * settings file. applyWaveSettings reads the saved integers into the program at start-up, and
 * collectWaveSettings writes them back as 1 or 0 at shut-down. Both functions use the same six
 * settings fields, so a field added to one belongs in the other.
 */
#include "program/WaveSettings.h"

#include "context/Settings.h"
#include "mixer/Trim.h"
#include "program/Program.h"

namespace corvala::program {

namespace {
// A flag saved as 1 or 0, or -1 when never saved.
bool savedOr(int value, bool unsaved) {
    // Any negative value counts as unsaved and any other non-zero value as set: 1 gives true, 0
    // gives false, and -1 gives `unsaved`.
    return value < 0 ? unsaved : value != 0;
}
} // namespace

void applyWaveSettings(Program& program, const context::Settings& settings) {
    wave::WaveSwitches& switches = program.waveSwitches;
    switches.showWave = settings.waveformOff == 0;
    // The file keeps the play line as an "off" flag, so the value is inverted, and an unsaved flag
    // reads as not off.
    switches.showLineWave = !savedOr(settings.currentLineOff, false);
    switches.gradient = savedOr(settings.gradient, true);
    // The meters follow the waveform gradient switch, since no separate gradient is saved for
    // them.
    program.meterSwitches.gradient = switches.gradient;
    program.meterSwitches.metersShown = savedOr(settings.metersShown, true);
    program.waves[0].view.movieMode = savedOr(settings.waveMode1, false);
    program.waves[1].view.movieMode = savedOr(settings.waveMode2, false);
    // This only turns the display off; with the waveform on, the mixer's setting is left as it is.
    if (!switches.showWave) mixer::setWaveformDisplay(program, false);
}

void collectWaveSettings(const Program& program, context::Settings& settings) {
    const wave::WaveSwitches& switches = program.waveSwitches;
    // The waveform and play-line flags are saved inverted because they are "off" flags. Collect
    // never writes -1, so after one shut-down every flag counts as saved.
    settings.waveformOff = switches.showWave ? 0 : 1;
    settings.currentLineOff = switches.showLineWave ? 0 : 1;
    settings.gradient = switches.gradient ? 1 : 0;
    settings.metersShown = program.meterSwitches.metersShown ? 1 : 0;
    settings.waveMode1 = program.waves[0].view.movieMode ? 1 : 0;
    settings.waveMode2 = program.waves[1].view.movieMode ? 1 : 0;
}

} // namespace corvala::program
