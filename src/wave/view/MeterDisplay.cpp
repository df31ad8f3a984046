/*
 * Provides the shared frame of the deck meters: an opaque, fixed-size widget that shows only while
 * the meters are switched on and the deck sounds. It caches its background image per size and
 * gradient switch, and on each paint lays that image down before the subclass paints over it.
 * refresh() runs every tick but repaints only on a change the subclass reports. A click goes to
 * the subclass's toggle and repaints at once.
 */
#include "wave/view/MeterDisplay.h"

#include "deck/DeckTicker.h"
#include "program/Program.h"

#include <QLinearGradient>
#include <QPainter>

namespace corvala::wave::view {

// The gradient runs over the full height, from black at the top to the deck colour at the bottom.
// Deck 2 gets blue and any other number gets green.
QImage meterBackground(QSize size, int deckNumber, bool gradient) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    if (!gradient) return image;
    QPainter painter(&image);
    QLinearGradient fade(0, 0, 0, size.height());
    fade.setColorAt(0, Qt::black);
    fade.setColorAt(1, deckNumber == 2 ? QColor(0, 0, 69) : QColor(0, 61, 0));
    painter.fillRect(image.rect(), fade);
    return image;
}

MeterDisplay::MeterDisplay(program::Program& program, int deckNumber, QSize size,
                           const QString& name, const QString& hint, QWidget* parent)
    : QWidget(parent), deckNumber_(deckNumber), program_(program) {
    setObjectName(name + QString::number(deckNumber));
    setFixedSize(size);
    setToolTip(hint);
    setCursor(Qt::PointingHandCursor);
    // The background image covers every pixel, so Qt need not erase the widget before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The display keeps its room while hidden, so nothing beside it shifts when a deck plays.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

void MeterDisplay::refresh() {
    setVisible(program_.meterSwitches.metersShown &&
               deck::deckSounding(program_.deck(deckNumber_)));
    // Visibility is settled first, so a display that just became hidden is not scheduled for a
    // repaint.
    if (isVisible() && changedSincePaint()) update();
}

void MeterDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, background());
    paintOver(painter);
}

// A display that gives or takes width with its deck needs its background made again.
void MeterDisplay::resizeEvent(QResizeEvent*) {
    background_ = QImage();
}

void MeterDisplay::mousePressEvent(QMouseEvent*) {
    toggle();
    // Repaints now rather than waiting for the next tick's refresh to notice the change.
    update();
}

const QImage& MeterDisplay::background() {
    // Rebuilt after a resize clears the image, or when the gradient switch no longer matches the
    // one the image was made with.
    if (background_.isNull() || backgroundGradient_ != gradient()) {
        backgroundGradient_ = gradient();
        background_ = meterBackground(size(), deckNumber_, backgroundGradient_);
    }
    return background_;
}

bool MeterDisplay::gradient() const {
    return program_.meterSwitches.gradient;
}

DeckWave& MeterDisplay::wave() const {
    // Deck numbers are 1-based: deck 1 reads waves[0].
    return program_.waves[static_cast<std::size_t>(deckNumber_ - 1)];
}

} // namespace corvala::wave::view
