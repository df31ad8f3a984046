/*
 * Paints the level meter's two bars from the deck's MeterState. Each bar has ten stepped segments
 * that grow taller from left to right, coloured green, then yellow, then red, lit up to the deck's
 * segment count. A white needle runs from a fixed top point down to the bar's bottom.
 */
#include "wave/view/LevelMeterView.h"

#include "wave/DeckWave.h"

#include <QPainter>

namespace corvala::wave::view {

namespace {
constexpr int kBottom = 36; // segments and needles run below the 34 rows and are cut there
constexpr int kTops[kMeterSegments] = {30, 28, 26, 24, 22, 19, 15, 11, 7, 3};

QColor segmentColour(int segment, bool lit) {
    if (segment <= 5) return lit ? QColor(0, 255, 0) : QColor(9, 145, 9);
    if (segment <= 8) return lit ? QColor(255, 255, 0) : QColor(184, 184, 51);
    return lit ? QColor(255, 0, 0) : QColor(126, 0, 0);
}
} // namespace

LevelMeterView::LevelMeterView(program::Program& program, int deckNumber, QWidget* parent)
    : LookDisplay(program, deckNumber, QSize(88, 34), "PaintBoxvu", "Click show/hide VU", parent) {
    refresh();
}

MeterLook LevelMeterView::look() const {
    const MeterState& meter = wave().meter;
    return {meter.left, meter.right, meter.hidden, gradient()};
}

void LevelMeterView::toggle() {
    toggleLevelMeter(wave().meter);
}

void LevelMeterView::paintMeter(QPainter& painter, int segments, bool rightMeter) const {
    // Deck 1 gives p = 24: the left bar starts at 1 and the right at 45, and each bar spans 10 × 4
    // = 40 pixels, so the right bar ends at 85 within the 88-pixel width.
    const int p = deckNumber_ == 2 ? 25 : 24;
    const int firstX = rightMeter ? p + 21 : p - 23;
    painter.setPen(Qt::black);
    for (int k = 1; k <= kMeterSegments; ++k) {
        const int x0 = firstX + 4 * (k - 1);
        const int top = kTops[k - 1];
        // Segment k is lit when the count is at least k: a count of 0 lights none, and 10 or more
        // lights all ten.
        painter.setBrush(segmentColour(k, segments >= k));
        const QPoint corners[] = {{x0, top}, {x0 + 4, top}, {x0 + 4, kBottom}, {x0, kBottom}};
        painter.drawPolygon(corners, 4);
    }
    painter.setPen(Qt::white);
    // The needle's top is fixed at p (left) or p + 42 (right), two pixels down. Only its foot, at
    // the bar's bottom, follows the segment count.
    painter.drawLine(QPoint(rightMeter ? p + 42 : p, 2),
                     QPoint(needleEndX(segments, deckNumber_, rightMeter), kBottom));
}

void LevelMeterView::paintLook(QPainter& painter, const MeterLook& shown) const {
    // A hidden meter leaves only the background that paintEvent laid first.
    if (shown.hidden) return;
    paintMeter(painter, shown.left, false);
    paintMeter(painter, shown.right, true);
}

} // namespace corvala::wave::view
