/*
 * Paints a vertical slider track and turns mouse input into its Actions callbacks. It reads the
 * cursor's top from actions_.position() on every paint and press and keeps no copy of it. A left
 * press that the press callback accepts sets grab_ to where the press landed within the cursor,
 * which makes held() true. Drags then report the cursor's new top as the pointer's y minus that
 * offset, and a left release clears grab_ and calls release. A refused press leaves grab_ at -1,
 * so the drag and release that follow are ignored.
 */
#include "tempo/view/CursorTrack.h"

#include "ui/Theme.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace corvala::tempo::view {

namespace {
const QColor kGroove(0x0b, 0x0c, 0x10);
const QColor kEdge(0x2a, 0x2e, 0x36);
const QColor kTick(0x34, 0x39, 0x43);
const QColor kCapTop(0x4a, 0x50, 0x5b);
const QColor kCapBottom(0x25, 0x29, 0x30);
const QColor kActive(0xe0, 0x52, 0x52);
constexpr int kFillGap = 2; // the fill stops this far above the track's bottom
} // namespace

CursorTrack::CursorTrack(int trackHeight, QColor accent, Actions actions, QWidget* parent)
    : QWidget(parent), trackHeight_(trackHeight), accent_(accent), actions_(std::move(actions)) {
    // Width 26 matches sizeHint; the height is the track's travel plus the cursor.
    setFixedSize(26, trackHeight);
    setCursor(Qt::PointingHandCursor);
}

void CursorTrack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal centreX = width() / 2.0;
    const int top = actions_.position();
    // The groove, then the fill bar from the cursor down, lit in the deck's colour.
    painter.setPen(QPen(kEdge, 1));
    painter.setBrush(kGroove);
    painter.drawRoundedRect(QRectF(centreX - 3, 0.5, 6, height() - 1), 3, 3);
    // The fill's gradient runs from the cursor's top to the bottom, so it is brightest just under
    // the cursor.
    QLinearGradient fill(0, top, 0, height());
    fill.setColorAt(0, ui::withAlpha(accent_, 200));
    fill.setColorAt(1, ui::withAlpha(accent_, 60));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The fill's height is height − kFillGap − top: on a 109-pixel track with the cursor at 40 it
    // is 67 pixels and ends 2 pixels above the bottom.
    painter.drawRoundedRect(QRectF(centreX - 2, top, 4, height() - kFillGap - top), 2, 2);
    painter.setPen(QPen(kTick, 1));
    // Nine ticks, from half a cursor below the top to half a cursor above the bottom, so each one
    // lines up with the cursor's centre line at that spot. Ticks 0, 4 and 8 reach 5 pixels and the
    // others 3, on both edges.
    for (int i = 0; i <= 8; ++i) {
        const qreal y = kCursorHeight / 2.0 + (height() - kCursorHeight) * i / 8.0;
        const qreal reach = i % 4 == 0 ? 5 : 3;
        painter.drawLine(QPointF(0, y), QPointF(reach, y));
        painter.drawLine(QPointF(width() - reach, y), QPointF(width(), y));
    }
    const QRectF cap(3.5, top + 0.5, width() - 7, kCursorHeight - 1);
    QLinearGradient body(cap.topLeft(), cap.bottomLeft());
    // A held cursor is drawn red with a white centre line; otherwise grey with a line in the
    // deck's colour.
    body.setColorAt(0, held() ? kActive.lighter(120) : kCapTop);
    body.setColorAt(1, held() ? kActive.darker(140) : kCapBottom);
    painter.setPen(QPen(QColor(0x0d, 0x0f, 0x13), 1));
    painter.setBrush(body);
    painter.drawRoundedRect(cap, 2.5, 2.5);
    painter.setPen(QPen(held() ? Qt::white : accent_, 1.5));
    painter.drawLine(QPointF(cap.left() + 2, cap.center().y()),
                     QPointF(cap.right() - 2, cap.center().y()));
}

void CursorTrack::mousePressEvent(QMouseEvent* event) {
    const int y = static_cast<int>(event->position().y());
    const int top = actions_.position();
    // On the cursor means within its 12 pixels from the top: with the top at 40, y from 40 to 51.
    const bool onCursor = y >= top && y < top + kCursorHeight;
    if (event->button() == Qt::RightButton) {
        // The right button acts only on the cursor and never sets grab_, so no drag follows it.
        if (onCursor && actions_.rightPress) actions_.rightPress();
    } else if (event->button() == Qt::LeftButton && actions_.press(y, onCursor)) {
        // On the cursor the offset is where the press landed (y 45 with top 40 gives 5), so the
        // cursor does not jump when dragged. Off the cursor it is taken by its middle, 6 pixels.
        grab_ = onCursor ? y - top : kCursorHeight / 2;
    }
    update();
}

void CursorTrack::mouseMoveEvent(QMouseEvent* event) {
    // Moves that are not part of an accepted left-button gesture are ignored.
    if (!held() || !(event->buttons() & Qt::LeftButton)) return;
    actions_.drag(static_cast<int>(event->position().y()) - grab_);
    update();
}

void CursorTrack::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !held()) return;
    // grab_ is cleared before release runs, so held() already reads false inside that callback.
    grab_ = -1;
    actions_.release();
    update();
}

} // namespace corvala::tempo::view
