#include "wave/LevelMeters.h"

namespace corvala::wave {

// Nothing to do until this subsystem is built.
void showMeters(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void hideMeters(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void drawMeters(app::AppContext&, deck::DeckState&) {}

} // namespace corvala::wave
