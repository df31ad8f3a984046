/*
 * Runs one deck's loop buttons. The two catch buttons store the heard position as the loop begin
 * or end through setPointMs, which also resyncs the engine loop. The jump seeks to the loop begin
 * with the heartbeat paused around the seek. The switch flips loopOn, sets the heartbeat period in
 * LoopTiming and syncs the engine loop.
 */
#include "points/LoopControls.h"

#include "audio/AudioEngine.h"
#include "deck/DeckContext.h"
#include "points/Loop.h"
#include "points/PointSetting.h"

#include <cmath>

namespace corvala::points {

namespace {
void catchPoint(deck::DeckContext& context, deck::DeckState& deck, Point point) {
    // A deck without a channel has no heard position, so nothing is caught.
    if (!deck.streams.channel()) return;
    const double seconds = deck.streams.heardSeconds();
    // The heard time is rounded to whole milliseconds, so 12.3456 s is stored as 12346 ms.
    setPointMs(deck, point, static_cast<double>(std::lround(seconds * 1000)));
    context.refresh();
}
} // namespace

void catchLoopBegin(deck::DeckContext& context, deck::DeckState& deck) {
    catchPoint(context, deck, Point::LoopBegin);
}

void catchLoopEnd(deck::DeckContext& context, deck::DeckState& deck) {
    catchPoint(context, deck, Point::LoopEnd);
}

void goToLoopBegin(deck::DeckContext& context, deck::DeckState& deck) {
    // A loop begin of 0 counts as unset here, so nothing happens.
    if (!deck.streams.channel() || deck.loopStartMs == 0) return;
    // A tick between the seek and the cursor would show the old position.
    const bool beating = context.heartbeat.isBeating();
    // The heartbeat is paused and resumed only if it was running, so a stopped heartbeat stays
    // stopped.
    if (beating) context.heartbeat.pause();
    deck.streams.seek(deck.loopStartMs / 1000.0);
    // The cursor is set from the stored fraction, so it matches the seek before the next tick.
    deck.positionFraction = deck.loopStartFraction;
    if (beating) context.heartbeat.resume();
    context.refresh();
}

void toggleLoop(LoopTiming& timing, deck::DeckState& deck) {
    deck.loopOn = !deck.loopOn;
    // The period is 10 ms with the loop on and 50 ms with it off. The initial 40 ms holds until
    // the first toggle.
    timing.heartbeatMs = deck.loopOn ? LoopTiming::kLoopOnMs : LoopTiming::kLoopOffMs;
    syncEngineLoop(deck);
}

} // namespace corvala::points
