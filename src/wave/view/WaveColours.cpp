/*
 * Gives each deck its waveform colours: deck 2 gets the blue set, and any other number gets the
 * green one.
 */
#include "wave/view/WaveColours.h"

namespace corvala::wave {

const DeckWaveColours& deckWaveColours(int deck) {
    static const DeckWaveColours kDecks[2] = {
        {QColor(0, 61, 0), QColor(0, 128, 0), QColor(151, 178, 118), QColor(171, 197, 82)},
        {QColor(0, 0, 69), QColor(0, 0, 128), QColor(126, 155, 223), QColor(164, 130, 223)},
    };
    return kDecks[deck == 2 ? 1 : 0];
}

} // namespace corvala::wave
