#include "points/Loop.h"

#include "app/AppContext.h"
#include "audio/AudioEngine.h"

namespace corvala::points {

bool checkLoop(app::AppContext& context, deck::DeckState& deck, double positionSec) {
    if (!deck.loopOn || deck.loopEndMs <= 0 || deck.loopEndMs / 1000.0 >= positionSec) return false;
    auto& engine = context.engine;
    const double start = deck.loopStartMs / 1000.0;
    engine.setPosition(deck.channel, engine.secondsToBytes(deck.channel, start));
    if (deck.monitorChannel && context.mixer.monitorOn)
        engine.setPosition(deck.monitorChannel, engine.secondsToBytes(deck.monitorChannel, start));
    return true;
}

} // namespace corvala::points
