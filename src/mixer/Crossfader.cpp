/*
 * Places both deck faders from the crossfader value and sets the readout to their two percentages.
 * It then reapplies every deck's main and monitor volume and refreshes once.
 */
#include "mixer/Crossfader.h"

#include "mixer/DeckVolume.h"
#include "mixer/MixerContext.h"
#include "mixer/MonitorVolume.h"

#include <string>

namespace corvala::mixer {

void setCrossfader(MixerContext& context) {
    auto& mixer = context.mixer;
    const double c = mixer.crossfader.value();
    Slider& fader1 = mixer.deck(1).fader;
    Slider& fader2 = mixer.deck(2).fader;
    // For travel 120 and c 0.25, deck 1's offset is 30 and deck 2's is 120 - 30 = 90.
    fader1.offset = roundEven(fader1.travel() * c);
    fader2.offset = roundEven(fader2.travel() - fader2.travel() * c);
    mixer.readout = std::to_string(fader1.percent()) + " | " + std::to_string(fader2.percent());
    for (deck::DeckState& deck : context.decks)
        applyDeckVolume(context, deck);
    for (deck::DeckState& deck : context.decks)
        applyMonitorVolume(context, deck);
    context.refresh();
}

} // namespace corvala::mixer
