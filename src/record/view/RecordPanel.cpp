/*
 * Paints the record label as a coloured dot with text, and turns a press into a recording toggle.
 * paintEvent remembers the label it drew, and refresh repaints only when the program's label
 * differs from it.
 */
#include "record/view/RecordPanel.h"

#include "program/Program.h"
#include "record/Recording.h"

#include <QPainter>

namespace corvala::record {

namespace {
const QColor kGround(0x1a, 0x1d, 0x23), kText(0xf2, 0xf4, 0xf7);
const QColor kIdle(0x2f, 0x9e, 0x55), kRecording(0xd0, 0x3a, 0x3a);
// The dot's diameter in pixels; the text starts 10 pixels past it.
constexpr int kDot = 10;
} // namespace

RecordPanel::RecordPanel(program::Program& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("recordLabel");
    setToolTip("Start live record");
    // Fixed at the 150 × 20 size hint, so a longer label does not resize the panel.
    setFixedSize(sizeHint());
}

void RecordPanel::refresh() {
    // An unchanged label causes no repaint, so this can run on every tick.
    if (paintedLabel_ != context_.record.label) update();
}

void RecordPanel::mousePressEvent(QMouseEvent*) {
    toggleRecording(context_.recordDesk());
    // Repaints at once, because the dot's colour changes even when the label text stays the same.
    update();
}

void RecordPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kGround);
    painter.setPen(Qt::NoPen);
    painter.setBrush(context_.record.recording ? kRecording : kIdle);
    painter.drawEllipse(QRect(4, (height() - kDot) / 2, kDot, kDot));
    painter.setPen(kText);
    paintedLabel_ = context_.record.label;
    painter.drawText(rect().adjusted(kDot + 10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::fromStdString(paintedLabel_));
}

} // namespace corvala::record
