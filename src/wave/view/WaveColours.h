#pragma once
// The waveform's colours. What differs between the decks is data: the gradient's bottom, the
// plain background with the waveform off, and the bar colours while playing.

#include <QColor>

namespace corvala::wave {

struct DeckWaveColours {
    QColor gradientBottom; // the background fades from black at the top to this
    QColor plain;          // the background while the waveform is switched off
    QColor left, right;    // bars while the deck plays
};

const DeckWaveColours& deckWaveColours(int deck);

namespace colours {
inline const QColor kIdleBars(64, 64, 64);        // bars of a deck that does not play
inline const QColor kOverviewIdle(128, 128, 128); // overview bars and frame of an idle deck
inline const QColor kOverviewBackground(64, 64, 64);
inline const QColor kTip(255, 255, 255);
inline const QColor kMix(255, 0, 0);
inline const QColor kLoopStart(255, 255, 0);
inline const QColor kLoopEnd(255, 0, 255);
inline const QColor kPosition(0, 255, 0); // the play position of a deck that does not play
inline const QColor kPlayLine(238, 87, 14);
inline const QColor kRuler(0, 128, 0);
inline const QColor kZoomSelected(255, 0, 0);
inline const QColor kZoomOther(128, 128, 128);
} // namespace colours

} // namespace corvala::wave
