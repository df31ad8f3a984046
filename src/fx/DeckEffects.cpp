#include "fx/DeckEffects.h"

namespace corvala::fx {

// Nothing to do until this subsystem is built.
void reapplyDeckEffects(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void applyFrequencySlide(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void stopFrequencySlide(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void resetDeckEffectsOnLoad(app::AppContext&, deck::DeckState&) {}

// Nothing to do until this subsystem is built.
void reinstallEqualiser(app::AppContext&, deck::DeckState&) {}

} // namespace corvala::fx
