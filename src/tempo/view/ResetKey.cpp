/*
 * Paints a small "=" key that sinks one pixel and brightens while down_ is set, and reports left
 * presses and releases through its two callbacks.
 */
#include "tempo/view/ResetKey.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvala::tempo::view {

ResetKey::ResetKey(std::function<void()> pressed, std::function<void()> released, QWidget* parent)
    : QWidget(parent), pressed_(std::move(pressed)), released_(std::move(released)) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

void ResetKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int sink = down_ ? 1 : 0;
    // When down, the insets shift from 0.5/−1.5 to 1.5/−0.5: the key moves one pixel lower and
    // keeps its height.
    const QRectF key = QRectF(rect()).adjusted(0.5, 0.5 + sink, -0.5, -1.5 + sink);
    painter.setPen(QPen(QColor(0x0d, 0x0f, 0x13), 1));
    painter.setBrush(down_ ? QColor(0x2b, 0x30, 0x38) : QColor(0x33, 0x38, 0x41));
    painter.drawRoundedRect(key, 3, 3);
    painter.setPen(down_ ? QColor(0xff, 0xff, 0xff) : QColor(0xb8, 0xbe, 0xc8));
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(key, Qt::AlignCenter, "=");
}

void ResetKey::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    down_ = true;
    update();
    pressed_();
}

void ResetKey::mouseReleaseEvent(QMouseEvent* event) {
    // A release with no press seen here is dropped, so every released_ call follows a pressed_
    // call.
    if (event->button() != Qt::LeftButton || !down_) return;
    down_ = false;
    update();
    released_();
}

} // namespace corvala::tempo::view
