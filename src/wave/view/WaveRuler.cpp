/*
 * Draws the deck's time ruler once into a pixmap and copies it on each paint. refresh compares the
 * strip geometry, the track length, the height and the pixel ratio with what the last refresh
 * found, and asks for a repaint only when they differ. paintEvent redraws the pixmap only when the
 * values it would show differ from those it last drew, so an expose with nothing changed only
 * copies the picture.
 */
#include "wave/view/WaveRuler.h"

#include "program/Program.h"
#include "wave/view/WaveColours.h"
#include "wave/view/WaveStrip.h"

#include <QPainter>

namespace corvala::wave {

WaveRuler::WaveRuler(const program::Program& program, const WaveStrip& strip, int deck,
                     QWidget* parent)
    : QWidget(parent), program_(program), strip_(strip), deck_(deck) {
    setObjectName(QString("PaintBoxrul%1").arg(deck));
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont small("Arial");
    small.setPointSize(8);
    setFont(small);
}

WaveRuler::Shown WaveRuler::current() const {
    // deck_ counts from 1, so the deck's state is at deck_ - 1.
    return {strip_.shownGeometry(), program_.decks[deck_ - 1].lengthMs, height(),
            devicePixelRatioF()};
}

void WaveRuler::refresh() {
    const Shown now = current();
    if (now == shown_) return;
    shown_ = now;
    update();
}

QPixmap WaveRuler::draw(const Shown& shown) const {
    QPixmap pixmap(std::max(1, qRound(shown.strip.width * shown.pixelRatio)),
                   std::max(1, qRound(shown.height * shown.pixelRatio)));
    pixmap.setDevicePixelRatio(shown.pixelRatio);
    pixmap.fill(colours::kRuler);
    QPainter painter(&pixmap);
    painter.setFont(font());
    painter.setPen(Qt::white);
    // Each tick's text box is 60 pixels wide from the tick's left edge and centred vertically over
    // the full height.
    for (const RulerTick& tick : rulerTicks(shown.strip, shown.lengthMs))
        painter.drawText(QRect(tick.left, 0, 60, shown.height), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(tick.text));
    return pixmap;
}

void WaveRuler::paintEvent(QPaintEvent*) {
    const Shown now = current();
    // The picture is null before the first paint. painted_ is kept apart from shown_ because a
    // paint can arrive without a refresh first, for example after a resize.
    if (picture_.isNull() || !(now == painted_)) {
        picture_ = draw(now);
        painted_ = now;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

} // namespace corvala::wave
