/*
 * Feeds a deck's level meter and spectrum from whichever of its streams is sounding.
 * drawTickMeters runs on the position tick and leaves each reading to the wave module's due
 * checks. drawMixMeters runs on crossfade ticks and reads both whenever meters are shown, no scan
 * is running and the deck sounds. clearDeckMeter zeroes the level when the channel halts.
 */
#include "program/DeckMeters.h"

#include "program/DeckWaveWiring.h"
#include "program/Program.h"

namespace corvala::program {

namespace {

wave::DeckStreams streamsOf(const deck::DeckState& deck) {
    // Both channels go along with the reverse flag, so the reading can come from the one that is
    // heard.
    return {deck.streams.channel(), deck.streams.reverseChannel(), deck.reversePlaying};
}

void readMeter(Program& program, const deck::DeckState& deck) {
    wave::updateMeters(program.waveOf(deck).meter,
                       wave::soundingLevel(program.engine, streamsOf(deck)));
}

// The FFT goes into the program's one buffer: no tick allocates.
void readSpectrum(Program& program, const deck::DeckState& deck) {
    if (wave::soundingFft(program.engine, streamsOf(deck), program.fftBuffer))
        wave::updateSpectrum(program.waveOf(deck).spectrum, program.fftBuffer);
}

} // namespace

void drawTickMeters(Program& program, deck::DeckState& deck) {
    const wave::TickConditions tick{program.automix.mixInProgress, scanRunning(program),
                                    wave::deckSounds(program.engine, streamsOf(deck))};
    const wave::DeckWave& wave = program.waveOf(deck);
    if (wave::spectrumDue(program.meterSwitches, tick, wave.spectrum)) readSpectrum(program, deck);
    if (wave::meterDue(program.meterSwitches, tick, wave.meter)) readMeter(program, deck);
}

void drawMixMeters(Program& program, deck::DeckState& deck) {
    if (!program.meterSwitches.metersShown || scanRunning(program) ||
        !wave::deckSounds(program.engine, streamsOf(deck)))
        return;
    readSpectrum(program, deck);
    readMeter(program, deck);
}

void clearDeckMeter(Program& program, deck::DeckState& deck) {
    wave::updateMeters(program.waveOf(deck).meter, 0);
}

} // namespace corvala::program
