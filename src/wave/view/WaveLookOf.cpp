/*
 * Gathers from the program everything a deck's strip draws into one WaveLook, so that comparing
 * two looks tells whether a redraw is needed.
 */
#include "wave/view/WaveLookOf.h"

#include "program/Program.h"

namespace corvala::wave {

WaveLook waveLookOf(const program::Program& program, int deck) {
    const std::size_t index = deck == 2 ? 1 : 0;
    const deck::DeckState& state = program.decks[index];
    const DeckWave& wave = program.waves[index];
    WaveLook look;
    look.scan = wave.scan.get();
    look.entries = wave.scan ? wave.scan->entries() : 0;
    look.revision = wave.revision;
    look.deck = deck;
    look.playing = state.transport == deck::Transport::Playing;
    look.gradient = program.waveSwitches.gradient;
    look.showWave = program.waveSwitches.showWave;
    // Bars also need data columns, and the layout has none while the scan is Opening or after its
    // file failed to open.
    look.drawBars =
        look.scan && look.showWave && !state.waveLoading && wave.scan->layout().dataColumns > 0;
    look.markers = {state.mixOutFraction, state.loopStartFraction, state.loopEndFraction,
                    look.playing ? 0.0f : state.positionFraction};
    return look;
}

} // namespace corvala::wave
