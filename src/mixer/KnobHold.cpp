#include "mixer/KnobHold.h"

#include "app/AppContext.h"
#include "deck/DeckTicker.h"

namespace corvala::mixer {

void holdKnob(app::AppContext& context) {
    deck::stopHeartbeat(context);
    context.mixer.readoutShown = true;
    context.refresh();
}

void releaseKnob(app::AppContext& context) {
    context.mixer.readoutShown = false;
    deck::enableWatchdog(context);
    context.refresh();
}

} // namespace corvala::mixer
