#include "ui/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace corvala::ui {

ElidedLabel::ElidedLabel(QWidget* parent) : ClickLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

// What the room cut off stays readable under the pointer; a text that fits shows the tip the
// label was given, if any.
bool ElidedLabel::event(QEvent* event) {
    const bool cut = fontMetrics().horizontalAdvance(text()) > contentsRect().width();
    if (event->type() == QEvent::ToolTip && cut) {
        const QString tip = toolTip().isEmpty() ? text() : text() + "\n" + toolTip();
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        return true;
    }
    return ClickLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter); // a style sheet's background and border
    const QRect room = contentsRect();
    // The style sheet's colour and font reach the palette and font once the label is polished.
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(room, int(alignment()) | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}

} // namespace corvala::ui
