#include "wave/WaveformView.h"

namespace corvala::wave {

// Nothing to do until this subsystem is built.
void resetWaveform(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void drawWaveform(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void drawMarkers(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void drawPositionLine(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void scrollWaveformToStart(app::AppContext&, deck::DeckState&) {}

} // namespace corvala::wave
