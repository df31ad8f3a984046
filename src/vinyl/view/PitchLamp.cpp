/*
 * Paints a round lamp at the strip's centre, lit or dark as the `lit` callback says at paint time,
 * and forwards presses near that centre to `pressed`.
 */
#include "vinyl/view/PitchLamp.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace corvala::vinyl::view {

namespace {
constexpr int kLampSize = 8;
const QColor kLit(0x3d, 0xdc, 0x84);
const QColor kOut(0x2a, 0x2f, 0x2a);
} // namespace

PitchLamp::PitchLamp(int reach, std::function<bool()> lit, std::function<void()> pressed,
                     QWidget* parent)
    : QWidget(parent), reach_(reach), lit_(std::move(lit)), pressed_(std::move(pressed)) {
    setFixedWidth(10);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setToolTip("Come back root pich");
}

void PitchLamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit_() ? kLit : kOut);
    const QRectF lamp((width() - kLampSize) / 2.0, (height() - kLampSize) / 2.0, kLampSize,
                      kLampSize);
    painter.drawEllipse(lamp);
}

void PitchLamp::mousePressEvent(QMouseEvent* event) {
    // Only the vertical distance counts: with `reach` 6 on a strip 90 tall, presses between y 39
    // and 51 hit, both ends excluded, anywhere across the 10-pixel width.
    if (std::abs(event->position().y() - height() / 2.0) < reach_) pressed_();
}

} // namespace corvala::vinyl::view
