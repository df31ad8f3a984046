/*
 * Draws and drives the position bar. Setters clamp fractions, store them and repaint only on a
 * real change. paintEvent lays out the loop, track, mix-out flag and handle from one Geometry
 * derived from the widget's size. A press picks a marker with markerAt and records it in drag_;
 * moves update dragged_ and emit the dragged signal; release writes dragged_ back into position_
 * or mixOut_. While a drag runs, position() and mixOut() return dragged_ for the dragged marker,
 * so outside updates to it are stored but not shown until release.
 */
#include "ui/PositionBar.h"

#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvala::ui {

namespace {

const QColor kTrack(0x2a, 0x2e, 0x36);
const QColor kHandle(0xe6, 0xe9, 0xee);
const QColor kHandleEdge(0x0d, 0x0f, 0x13);
const QColor kMixOut(0xe3, 0x8d, 0x3f);
const QColor kMixText(0x16, 0x18, 0x1d);
const QColor kLoop(0xe6, 0xcf, 0x6e);

// NaN would pass through std::clamp unchanged, since every comparison with it is false, so it
// becomes 0 first.
float clampFraction(float fraction) {
    return std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
}

qreal bounded(qreal value, qreal low, qreal high) {
    return std::clamp(value, low, high);
}

} // namespace

PositionBar::PositionBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PositionBar::sizeHint() const {
    return {320, 30};
}

QSize PositionBar::minimumSizeHint() const {
    return {80, 20};
}

float PositionBar::position() const {
    return drag_ == Drag::Position ? dragged_ : position_;
}

float PositionBar::mixOut() const {
    return drag_ == Drag::Mix ? dragged_ : mixOut_;
}

void PositionBar::setPosition(float fraction) {
    fraction = clampFraction(fraction);
    if (fraction == position_) return;
    position_ = fraction;
    // While this marker is being dragged, the bar shows dragged_ rather than the stored value, so
    // the new value is kept without a repaint.
    if (drag_ != Drag::Position) update();
}

void PositionBar::setMixOut(float fraction) {
    fraction = clampFraction(fraction);
    if (fraction == mixOut_) return;
    mixOut_ = fraction;
    if (drag_ != Drag::Mix) update();
}

void PositionBar::setLoop(std::optional<LoopSpan> span) {
    // Both ends are clamped but not ordered; paintLoop draws from the smaller to the larger, so
    // (0.8, 0.2) shows the same band as (0.2, 0.8).
    if (span) span = LoopSpan{clampFraction(span->first), clampFraction(span->second)};
    if (span == loop_) return;
    loop_ = span;
    update();
}

void PositionBar::setMixLabel(const QString& label) {
    if (label == mixLabel_) return;
    mixLabel_ = label;
    update();
}

void PositionBar::setAccent(const QColor& accent) {
    if (accent == accent_) return;
    accent_ = accent;
    update();
}

void PositionBar::setMixOutVisible(bool visible) {
    if (visible == mixOutVisible_) return;
    mixOutVisible_ = visible;
    update();
}

// Everything scales with the height; the flag row sits above the track so the label never
// hides the played stretch.
PositionBar::Geometry PositionBar::geometry() const {
    Geometry g;
    const qreal h = height();
    // For a 30-pixel-high bar: flagHeight 13.8, trackArea 16.2, trackY 21.9, track thickness 3.89,
    // handle 5.1 wide and 14.2 high, font 9.66 pixels, margin 7.1.
    g.flagHeight = bounded(h * 0.46, 9, 18);
    // The track area stays at least 6 pixels even when the flag row takes most of a short bar.
    const qreal trackArea = std::max(h - g.flagHeight, 6.0);
    g.trackY = g.flagHeight + trackArea / 2;
    g.trackThickness = bounded(trackArea * 0.24, 3, 6);
    g.handleHeight = std::max(trackArea - 2, 6.0);
    g.handleWidth = bounded(h * 0.17, 4, 6);
    g.fontSize = g.flagHeight * 0.7;
    const qreal margin = g.handleWidth + 2;
    g.left = margin;
    // The margin keeps a handle centred at fraction 0 or 1 inside the widget. Keeping right at
    // least one pixel past left means fractionAt never divides by zero on a very narrow bar.
    g.right = std::max(width() - margin, margin + 1);
    return g;
}

float PositionBar::fractionAt(qreal x) const {
    const Geometry g = geometry();
    // Points past either end clamp to 0 or 1. For example, at width 320 left is 7.1 and right is
    // 312.9, so x 160 gives 152.9 / 305.8 = 0.5.
    return clampFraction(static_cast<float>((x - g.left) / (g.right - g.left)));
}

// The flag hangs to the right of its pole, or to the left when it would run off the end.
QRectF PositionBar::flagRect(const Geometry& g) const {
    // Without a label the flag is a tab 0.9 of its height wide; with a label it is the text's
    // width plus 0.4 flag heights of padding on each side.
    qreal flagWidth = g.flagHeight * 0.9;
    if (!mixLabel_.isEmpty()) {
        QFont font = this->font();
        font.setPixelSize(std::max(1, qRound(g.fontSize)));
        flagWidth = QFontMetricsF(font).horizontalAdvance(mixLabel_) + g.flagHeight * 0.8;
    }
    const qreal pole = g.xAt(mixOut());
    // The flip test uses the widget's width, not g.right, so the flag only moves left when it
    // would leave the widget itself.
    const qreal left = pole + flagWidth > width() ? pole - flagWidth : pole;
    return QRectF(left, 0.5, flagWidth, g.flagHeight - 2);
}

// The flag wins where it is drawn; on the track the nearer marker wins, the position on a tie.
PositionBar::Drag PositionBar::markerAt(const QPointF& point) const {
    const Geometry g = geometry();
    const bool mixShown = mixOutVisible_;
    // The hit area is the flag grown by 2 pixels on every side, and it is tested before either
    // pole.
    if (mixShown && flagRect(g).adjusted(-2, -2, 2, 2).contains(point)) return Drag::Mix;
    // The reach is at least 6 pixels, for example 7.65 for a handle 5.1 wide.
    const qreal reach = std::max(6.0, g.handleWidth * 1.5);
    const qreal toPosition = std::abs(point.x() - g.xAt(position()));
    // A hidden mix-out gets a distance just past reach, so it can never be picked.
    const qreal toMix = mixShown ? std::abs(point.x() - g.xAt(mixOut())) : reach + 1;
    // In the flag row only the mix-out's pole can be picked, judged by x alone.
    if (point.y() < g.flagHeight) return toMix <= reach ? Drag::Mix : Drag::None;
    if (toPosition <= reach && toPosition <= toMix) return Drag::Position;
    return toMix <= reach ? Drag::Mix : Drag::None;
}

void PositionBar::mousePressEvent(QMouseEvent* event) {
    // Other buttons, and presses away from both markers, are ignored so the event passes on to the
    // parent widget.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const Drag marker = markerAt(event->position());
    if (marker == Drag::None) {
        event->ignore();
        return;
    }
    // Start from the marker's own value so a plain click on it moves nothing.
    dragged_ = marker == Drag::Position ? position_ : mixOut_;
    drag_ = marker;
    event->accept();
    // The pressed signal always comes before any dragged signal, and a press released without
    // moving emits no dragged signal at all.
    emit(marker == Drag::Position ? positionPressed() : mixPressed());
}

void PositionBar::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == Drag::None) {
        event->ignore();
        return;
    }
    event->accept();
    // Moves report fractions clamped to the track, so dragging past either end holds at 0 or 1.
    moveDrag(fractionAt(event->position().x()));
}

void PositionBar::moveDrag(float fraction) {
    // Equal fractions, such as repeated moves past the end that all clamp to 1, neither repaint
    // nor emit.
    if (fraction == dragged_) return;
    dragged_ = fraction;
    update();
    emit(drag_ == Drag::Position ? positionDragged(fraction) : mixDragged(fraction));
}

// The released value stays on show until the deck sets another, so the marker does not jump
// back for the moment it takes the deck to act on it.
void PositionBar::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_ == Drag::None || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const Drag ended = std::exchange(drag_, Drag::None);
    (ended == Drag::Position ? position_ : mixOut_) = dragged_;
    update();
    // drag_ is cleared before emitting, so a slot reading position() or mixOut() already gets the
    // stored released value.
    emit(ended == Drag::Position ? positionReleased(dragged_) : mixReleased(dragged_));
}

void PositionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Geometry g = geometry();
    // The loop sits behind the track so the played stretch stays crisp across it.
    paintLoop(painter, g);
    paintTrack(painter, g);
    // The tail and flag are skipped entirely when the mix-out is hidden; the handle is drawn last
    // so it sits on top of the flag's pole.
    if (mixOutVisible_) paintMixOut(painter, g);
    paintHandle(painter, g);
}

void PositionBar::paintTrack(QPainter& painter, const Geometry& g) const {
    const qreal t = g.trackThickness;
    const QRectF track(g.left, g.trackY - t / 2, g.right - g.left, t);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTrack);
    painter.drawRoundedRect(track, t / 2, t / 2);
    if (mixOutVisible_) {
        // The stretch after the mix-out point is what the next track will cover.
        QRectF tail = track;
        // The tail covers the track from the mix-out x to its right end in translucent orange; the
        // played stretch drawn next overlays it where they overlap.
        tail.setLeft(g.xAt(mixOut()));
        painter.setBrush(withAlpha(kMixOut, 60));
        painter.drawRoundedRect(tail, t / 2, t / 2);
    }
    QRectF played = track;
    // At position 0 the played rectangle has zero width.
    played.setRight(g.xAt(position()));
    painter.setBrush(accent_);
    painter.drawRoundedRect(played, t / 2, t / 2);
}

void PositionBar::paintLoop(QPainter& painter, const Geometry& g) const {
    if (!loop_) return;
    const qreal start = g.xAt(std::min(loop_->first, loop_->second));
    const qreal end = g.xAt(std::max(loop_->first, loop_->second));
    // The band is as tall as the handle and centred on the track, with a solid edge line at each
    // end.
    const QRectF band(start, g.trackY - g.handleHeight / 2, end - start, g.handleHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(kLoop, 70));
    painter.drawRect(band);
    painter.setPen(QPen(kLoop, 1.5));
    painter.drawLine(QPointF(start, band.top()), QPointF(start, band.bottom()));
    painter.drawLine(QPointF(end, band.top()), QPointF(end, band.bottom()));
}

void PositionBar::paintMixOut(QPainter& painter, const Geometry& g) const {
    const qreal pole = g.xAt(mixOut());
    const QRectF flag = flagRect(g);
    painter.setPen(QPen(kMixOut, 1.5));
    // The pole runs from the flag's top down to the handle's bottom edge.
    painter.drawLine(QPointF(pole, flag.top()), QPointF(pole, g.trackY + g.handleHeight / 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kMixOut);
    painter.drawRoundedRect(flag, 2, 2);
    // Square on the pole's side, so the flag reads as hanging from it.
    const qreal side = flag.left() < pole ? flag.right() - 2 : flag.left();
    painter.drawRect(QRectF(side, flag.top(), 2, flag.height()));
    if (mixLabel_.isEmpty()) return;
    QFont font = this->font();
    font.setPixelSize(std::max(1, qRound(g.fontSize)));
    painter.setFont(font);
    painter.setPen(kMixText);
    painter.drawText(flag, Qt::AlignCenter, mixLabel_);
}

void PositionBar::paintHandle(QPainter& painter, const Geometry& g) const {
    QRectF handle(0, 0, g.handleWidth, g.handleHeight);
    // The handle is centred on the position's x and on the track's centre line.
    handle.moveCenter(QPointF(g.xAt(position()), g.trackY));
    painter.setPen(QPen(kHandleEdge, 1));
    painter.setBrush(kHandle);
    painter.drawRoundedRect(handle, g.handleWidth / 2, g.handleWidth / 2);
}

} // namespace corvala::ui
