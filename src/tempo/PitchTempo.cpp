#include "tempo/PitchTempo.h"

namespace corvala::tempo {

// Nothing to do until this subsystem is built.
void resetPitchAndTempo(app::AppContext&, deck::DeckState&) {}

} // namespace corvala::tempo
