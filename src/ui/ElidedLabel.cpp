#include "ui/ElidedLabel.h"

#include <QPainter>

namespace corvala::ui {

ElidedLabel::ElidedLabel(QWidget* parent) : ClickLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect room = contentsRect();
    // The style sheet's colour and font reach the palette and font once the label is polished.
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(room, int(alignment()) | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}

} // namespace corvala::ui
