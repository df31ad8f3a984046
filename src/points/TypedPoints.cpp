/*
 * Applies a time typed into a point's edits, or stepped with its arrows, to a deck. Both paths end
 * in applyTypedPoint: it parses the edits, opens a closed deck, stores the padded texts back, then
 * seeks the play position or hands the time to setPointMs, and refreshes the context.
 */
#include "points/TypedPoints.h"

#include "deck/DeckContext.h"
#include "deck/DeckOperations.h"
#include "deck/DeckTicker.h"
#include "points/PointSetting.h"
#include "points/PointTime.h"

namespace corvala::points {

namespace {
// The streams seek in seconds and the marker moves to the same time's share of the track, so 30000
// ms is a seek to 30.0 s.
void seekPlayPosition(deck::DeckState& deck, double ms) {
    deck.positionFraction = fractionOf(deck, ms);
    deck.streams.seek(ms / 1000.0);
    deck::refreshDigits(deck, 0, ms / 1000.0);
}
} // namespace

bool playTickRunning(const deck::DeckContext& context) {
    for (const deck::DeckState& deck : context.decks)
        if (deck::deckSounding(deck)) return true;
    return false;
}

void openPausedIfClosed(deck::DeckContext& context, deck::DeckState& deck) {
    if (!deck.streams.channel()) deck::prepareDeck(context, deck);
}

bool applyTypedPoint(deck::DeckContext& context, deck::DeckState& deck, Point point) {
    const auto typed = readTyped(fieldsOf(deck, point));
    if (!typed || (point == Point::Play && playTickRunning(context))) return false;
    // Opening measures the track, which rewrites the mix edits: the typed text goes in after.
    openPausedIfClosed(context, deck);
    fieldsOf(deck, point) = typed->fields;
    if (point == Point::Play)
        seekPlayPosition(deck, typed->ms);
    else
        setPointMs(deck, point, typed->ms, /*keepEdits=*/true);
    context.refresh();
    return true;
}

void nudgePoint(deck::DeckContext& context, deck::DeckState& deck, Point point,
                Direction direction) {
    // The check comes before the step as well, so the play edits are not rewritten while the tick
    // owns them.
    if (point == Point::Play && playTickRunning(context)) return;
    fieldsOf(deck, point) = nudged(fieldsOf(deck, point), direction);
    applyTypedPoint(context, deck, point);
}

} // namespace corvala::points
