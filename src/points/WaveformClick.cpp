/*
 * Maps a waveform click to the points it sets, then sets them on the deck. pointsForClick decides
 * from the deck's click target, the button and Shift or Ctrl. setPointFromWaveform opens a closed
 * deck, turns the click fraction into milliseconds of the track, and sets each chosen point's time
 * and marker fraction.
 */
#include "points/WaveformClick.h"

#include "deck/DeckContext.h"
#include "points/PointSetting.h"
#include "points/TypedPoints.h"

namespace corvala::points {

using deck::ClickTarget;

void chooseClickTarget(deck::DeckState& deck, ClickTarget target) {
    deck.clickTarget = target;
}

ClickedPoints pointsForClick(ClickTarget target, MouseButton button, bool shift, bool ctrl) {
    const bool right = button == MouseButton::Right;
    ClickedPoints points;
    points.play = target == ClickTarget::Play && button == MouseButton::Left && !ctrl && !shift;
    // Example: target Play with a right click and Shift leaves mix false because of Shift and
    // makes loopEnd true, so only the loop end moves.
    points.mix =
        target == ClickTarget::Mix || ((ctrl || right) && target != ClickTarget::Loop && !shift);
    points.loopBegin = (target == ClickTarget::Loop && !ctrl && !right) || (shift && !right);
    points.loopEnd = (target == ClickTarget::Loop && (ctrl || right)) || (right && shift);
    return points;
}

ClickedPoints setPointFromWaveform(deck::DeckContext& context, deck::DeckState& deck,
                                   const WaveformClick& click) {
    openPausedIfClosed(context, deck);
    const ClickedPoints points =
        pointsForClick(deck.clickTarget, click.button, click.shift, click.ctrl);
    // A click at 0.25 on a 240000 ms track gives 60000 ms.
    const double ms = deck.lengthMs * double(click.fraction);
    if (points.play) deck.positionFraction = click.fraction;
    // The markers sit at the clicked fraction itself; the times are whole milliseconds.
    if (points.mix) {
        setPointMs(deck, Point::Mix, ms);
        deck.mixOutFraction = click.fraction;
    }
    if (points.loopBegin) {
        setPointMs(deck, Point::LoopBegin, ms);
        deck.loopStartFraction = click.fraction;
    }
    if (points.loopEnd) {
        setPointMs(deck, Point::LoopEnd, ms);
        deck.loopEndFraction = click.fraction;
    }
    context.refresh();
    return points;
}

} // namespace corvala::points
