#include "vinyl/Platter.h"

namespace corvala::vinyl {

// Nothing to do until this subsystem is built.
void platterLoaded(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void platterStarted(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void platterPrepared(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void platterPaused(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void platterStopped(app::AppContext&, deck::DeckState&) {}

} // namespace corvala::vinyl
