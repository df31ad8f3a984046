/*
 * Paints the mixer panel's parts with QPainter: the panel body, vertical faders (scale, groove,
 * lit strip and cap), horizontal sliders, switch pills and readout bubbles. Each slider is drawn
 * from its Slider model, whose offset and knob length are track pixels, so the cap lands exactly
 * where the model puts it. Every function sets the pen, brush and, for text, the font it needs,
 * and leaves them set on the painter afterwards.
 */
#include "mixer/view/MixerPainter.h"

#include "ui/Theme.h"

#include "mixer/Slider.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace corvala::mixer {

namespace {

using namespace palette;

const QColor kGroove(0x0b, 0x0c, 0x10);
const QColor kTick(0x34, 0x39, 0x43);
const QColor kCapTop(0x4a, 0x50, 0x5b);
const QColor kCapBottom(0x25, 0x29, 0x30);
const QColor kCapEdge(0x0d, 0x0f, 0x13);

// The cap's gradient runs along its length: top to bottom for a fader, left to right for a
// horizontal knob.
void paintCap(QPainter& painter, const QRectF& cap, const QColor& line, bool vertical) {
    QLinearGradient body(cap.topLeft(), vertical ? cap.bottomLeft() : cap.topRight());
    body.setColorAt(0, kCapTop);
    body.setColorAt(0.5, kCapBottom.lighter(115));
    body.setColorAt(1, kCapBottom);
    painter.setPen(QPen(kCapEdge, 1));
    painter.setBrush(body);
    painter.drawRoundedRect(cap, 3, 3);
    // Ribs for the finger, and the line that shows where the fader stands.
    painter.setPen(QPen(ui::withAlpha(Qt::black, 90), 1));
    // Four ribs sit at 1/5 to 4/5 of the cap's length, inset 3 pixels from its sides.
    for (int i = 1; i <= 4; ++i) {
        const qreal at = i / 5.0;
        if (vertical)
            painter.drawLine(QPointF(cap.left() + 3, cap.top() + cap.height() * at),
                             QPointF(cap.right() - 3, cap.top() + cap.height() * at));
        else
            painter.drawLine(QPointF(cap.left() + cap.width() * at, cap.top() + 3),
                             QPointF(cap.left() + cap.width() * at, cap.bottom() - 3));
    }
    // A 2-pixel marker in the given colour crosses the cap's middle.
    painter.setPen(QPen(line, 2));
    if (vertical)
        painter.drawLine(QPointF(cap.left() + 2, cap.center().y()),
                         QPointF(cap.right() - 2, cap.center().y()));
    else
        painter.drawLine(QPointF(cap.center().x(), cap.top() + 2),
                         QPointF(cap.center().x(), cap.bottom() - 2));
}

void paintScale(QPainter& painter, const QRect& track, const Slider& slider) {
    painter.setPen(QPen(kTick, 1));
    // The ticks run from the knob's centre at the top of its travel to its centre at the bottom.
    // With a knob of 20 and a travel of 100, they fall at 10, 20, ... 110 pixels below the track
    // top.
    const qreal first = track.top() + slider.knobLength / 2.0;
    for (int i = 0; i <= 10; ++i) {
        const qreal y = first + slider.travel() * i / 10.0;
        // Ticks 0, 5 and 10 reach 7 pixels in from each side of the track; the others reach 4.
        const qreal reach = i % 5 == 0 ? 7 : 4;
        painter.drawLine(QPointF(track.left(), y), QPointF(track.left() + reach, y));
        painter.drawLine(QPointF(track.right() - reach, y), QPointF(track.right(), y));
    }
}

} // namespace

void paintPanel(QPainter& painter, const QRect& rect) {
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, kPanelTop);
    fill.setColorAt(1, kPanelBottom);
    painter.setPen(QPen(kEdge, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void paintFader(QPainter& painter, const QRect& track, const Slider& slider, const QColor& accent,
                bool red) {
    paintScale(painter, track, slider);
    const qreal centreX = track.center().x() + 0.5;
    const QRectF groove(centreX - 3, track.top() + 2, 6, track.height() - 4);
    painter.setPen(QPen(kEdge, 1));
    painter.setBrush(kGroove);
    painter.drawRoundedRect(groove, 3, 3);
    // The lit strip runs from the cap to the bottom of the track.
    const int fill = slider.fillLength();
    if (fill > 0) {
        const QRectF lit(centreX - 2, track.bottom() - fill, 4, fill - 1);
        QLinearGradient glow(lit.topLeft(), lit.bottomLeft());
        glow.setColorAt(0, accent);
        glow.setColorAt(1, ui::withAlpha(accent, 60));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawRoundedRect(lit, 2, 2);
    }
    // The cap is inset 2 pixels on each side and starts at the slider's offset below the track
    // top.
    const QRectF cap(track.left() + 2, track.top() + slider.offset, track.width() - 4,
                     slider.knobLength);
    paintCap(painter, cap, red ? kRed : accent, true);
}

void paintHorizontal(QPainter& painter, const QRect& track, const Slider& slider,
                     const QColor& accent, bool centreMark) {
    const qreal centreY = track.center().y() + 0.5;
    painter.setPen(QPen(kEdge, 1));
    painter.setBrush(kGroove);
    painter.drawRoundedRect(QRectF(track.left(), centreY - 2, track.width(), 4), 2, 2);
    if (centreMark) {
        painter.setPen(QPen(kTick, 1));
        painter.drawLine(QPointF(track.center().x() + 0.5, track.top()),
                         QPointF(track.center().x() + 0.5, track.bottom()));
    }
    // A horizontal cap fills the track's height and starts at the offset from the track's left
    // edge.
    const QRectF cap(track.left() + slider.offset, track.top(), slider.knobLength, track.height());
    paintCap(painter, cap, accent, false);
}

void paintSwitch(QPainter& painter, const QRect& rect, const QString& text, bool on,
                 const QColor& accent) {
    // The half-pixel inset keeps the 1-pixel outline, which Qt centres on the coordinates, inside
    // the rect.
    const QRectF pill = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(on ? accent : kEdge.lighter(130), 1));
    painter.setBrush(on ? ui::withAlpha(accent, 70) : QColor(0x1a, 0x1d, 0x23));
    // A corner radius of half the height makes the ends fully round.
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    paintText(painter, rect, text, on ? kText : kDim, 10, on);
}

void paintText(QPainter& painter, const QRect& rect, const QString& text, const QColor& colour,
               int pixelSize, bool bold) {
    QFont font = painter.font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, text);
}

void paintBubble(QPainter& painter, const QRect& rect, const QString& text) {
    painter.setPen(QPen(kOrange, 1));
    // The near-opaque fill (alpha 235) keeps whatever lies beneath the bubble from showing through
    // its text.
    painter.setBrush(QColor(0x0d, 0x0f, 0x12, 235));
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    paintText(painter, rect, text, kOrange, 11, true);
}

} // namespace corvala::mixer
