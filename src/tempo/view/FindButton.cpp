/*
 * Draws a pill labelled "find" whose colour comes from the busy callback at each paint, and sends
 * left presses to the click callback. A timer polls busy every kStretchPollMs and repaints only
 * when the answer differs from shownBusy_, the value the last paint used. That way the colour
 * follows work that ends in the background without repainting on every tick.
 */
#include "tempo/view/FindButton.h"

#include "tempo/DeckStretch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace corvala::tempo::view {

namespace {
const QColor kBusy(0xe0, 0x52, 0x52);
}

FindButton::FindButton(QColor idle, std::function<bool()> busy, std::function<void()> clicked,
                       QWidget* parent)
    : QWidget(parent), idle_(idle), busy_(std::move(busy)), clicked_(std::move(clicked)),
      poll_(new QTimer(this)) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setToolTip("Find the BPM");
    poll_->setInterval(kStretchPollMs);
    // The poll compares with what was last painted, not with the previous poll, so a change is
    // still noticed after another repaint has run.
    connect(poll_, &QTimer::timeout, this, [this] {
        if (busy_() != shownBusy_) update();
    });
    poll_->start();
}

QColor FindButton::shownColour() const {
    return busy_() ? kBusy : idle_;
}

void FindButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    shownBusy_ = busy_();
    const QColor colour = shownColour();
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient body(pill.topLeft(), pill.bottomLeft());
    body.setColorAt(0, colour.lighter(115));
    body.setColorAt(1, colour.darker(125));
    painter.setPen(QPen(colour.darker(170), 1));
    painter.setBrush(body);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0xf4, 0xf6, 0xf8));
    painter.drawText(pill, Qt::AlignCenter, "find");
}

void FindButton::mousePressEvent(QMouseEvent* event) {
    // The button acts on the press, not the release; what a click does while the tool is busy is
    // left to the callback.
    if (event->button() == Qt::LeftButton) clicked_();
}

} // namespace corvala::tempo::view
