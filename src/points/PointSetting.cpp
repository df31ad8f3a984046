/*
 * Stores a hand-set point on a deck as whole milliseconds, its fraction of the track length and
 * its label texts. Unless keepEdits is set, it also rewrites the point's three time edits. Loop
 * points also push the deck's loop to the engine; the mix point does not, and the play point
 * changes nothing here.
 */
#include "points/PointSetting.h"

#include "deck/DeckState.h"
#include "points/Loop.h"
#include "points/PointTime.h"

#include <cmath>

namespace corvala::points {

TimeFields& fieldsOf(deck::DeckState& deck, Point point) {
    switch (point) {
    case Point::Play:
        return deck.cueEdits;
    case Point::Mix:
        return deck.mixEdits;
    case Point::LoopBegin:
        return deck.loopStartEdits;
    case Point::LoopEnd:
        return deck.loopEndEdits;
    }
    // This is reached only for a value outside the four listed points, and then gives the cue
    // edits.
    return deck.cueEdits;
}

float fractionOf(const deck::DeckState& deck, double ms) {
    // A zero or negative length gives 0 instead of dividing. For example, 30000 ms in a 120000 ms
    // track gives 0.25.
    return deck.lengthMs > 0 ? static_cast<float>(ms / deck.lengthMs) : 0.0f;
}

void setPointMs(deck::DeckState& deck, Point point, double ms, bool keepEdits) {
    // lround rounds halves away from zero, so 1234.5 ms is stored as 1235.
    const auto rounded = static_cast<std::int32_t>(std::lround(ms));
    switch (point) {
    case Point::Play:
        // The play point keeps no state here. Returning early skips the engine sync and leaves its
        // edits untouched.
        return;
    case Point::Mix:
        deck.mixOutMs = rounded; // the automix's trigger: it reads this on every tick
        deck.mixOutFraction = fractionOf(deck, ms);
        deck.mixLabel = mixLabelText(ms);
        break;
    case Point::LoopBegin:
        deck.loopStartMs = rounded;
        deck.loopStartFraction = fractionOf(deck, ms);
        deck.loopStartLabel = loopBeginLabelText(ms);
        // Both loop points write the same loopReadout, so it shows whichever point was set last.
        deck.loopReadout = loopReadoutText(ms);
        break;
    case Point::LoopEnd:
        deck.loopEndMs = rounded;
        deck.loopEndFraction = fractionOf(deck, ms);
        deck.loopEndLabel = loopEndLabelText(ms);
        deck.loopReadout = loopReadoutText(ms);
        break;
    }
    // Only loop begin and end change what the engine loops.
    if (point != Point::Mix) syncEngineLoop(deck);
    // With keepEdits, the edits keep their current text. Otherwise they are rebuilt from ms by
    // pointTimeTexts.
    if (!keepEdits) fieldsOf(deck, point) = pointTimeTexts(ms);
}

} // namespace corvala::points
