#include "automix/AutomixTriggers.h"

namespace corvala::automix {

// Nothing to do until this subsystem is built.
void checkAutomixTriggers(app::AppContext&, deck::DeckState&) {}

} // namespace corvala::automix
