#include "vinyl/view/PlatterView.h"

#include "program/Program.h"
#include "vinyl/Platter.h"
#include "vinyl/Scratch.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace corvala::vinyl::view {

namespace {
constexpr double kHandleGrip = 14; // box pixels around the handle's centre that take a hand
}

PlatterView::PlatterView(program::Program& program, int deckNumber, QWidget* parent)
    : QWidget(parent), program_(program), deckNumber_(deckNumber) {
    setObjectName(QString("platter%1").arg(deckNumber));
    setToolTip("Click on vinyl change position playing.\nRight Click change position of end "
               "(init mix).");
    setMinimumSize(kBoxWidth / 2, kBoxHeight / 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PlatterPicture PlatterView::picture() const {
    const deck::DeckState& deck = program_.deck(deckNumber_);
    const DeckVinyl& v = program_.vinyl.decks[static_cast<std::size_t>(deckNumber_ - 1)];
    PlatterPicture picture;
    picture.deckNumber = deckNumber_;
    picture.recordShown = v.recordShown > 0;
    picture.strobeOffset = v.strobeOffset;
    picture.strobePhase = v.strobePhase;
    picture.gradient = program_.waveSwitches.gradient;
    picture.armAngle = v.armAngle;
    picture.fractions = {deck.mixOutFraction, deck.positionFraction, deck.loopStartFraction,
                         deck.loopEndFraction};
    picture.label = QString::fromStdString(deck.platterLabel);
    picture.labelX = v.labelAt.x;
    picture.labelY = v.labelAt.y;
    picture.handleShown = v.controlsShown;
    picture.handleAngle = v.handleAngle;
    return picture;
}

double PlatterView::scale() const {
    return std::min(width() / double(kBoxWidth), height() / double(kBoxHeight));
}

QPointF PlatterView::toBox(QPointF point) const {
    const double s = scale();
    const QPointF origin((width() - kBoxWidth * s) / 2, (height() - kBoxHeight * s) / 2);
    return (point - origin) / s;
}

void PlatterView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A deck without a file keeps the record it last showed, as the paint box kept its image.
    painter_.paint(painter, picture(), size(), devicePixelRatioF());
}

void PlatterView::mousePressEvent(QMouseEvent* event) {
    deck::DeckState& deck = program_.deck(deckNumber_);
    const VinylDeck turntable = program_.turntableOf(deck);
    const QPointF box = toBox(event->position());
    const auto [hx, hy] = handleCentre(turntable.vinyl.handleAngle);
    if (turntable.vinyl.controlsShown && event->button() == Qt::LeftButton &&
        std::hypot(box.x() - hx, box.y() - hy) <= kHandleGrip) {
        scratching_ = true;
        const QPoint at = event->position().toPoint();
        scratchPress(turntable, {at.x(), at.y()});
    } else {
        const int radius =
            static_cast<int>(std::lround(std::hypot(kCentre - box.x(), kCentre - box.y())));
        needleDrop(turntable, radius,
                   event->button() == Qt::RightButton ? NeedleButton::Right : NeedleButton::Left);
    }
    update();
}

void PlatterView::mouseMoveEvent(QMouseEvent* event) {
    if (!scratching_) return;
    const QPoint at = event->position().toPoint();
    program_.vinyl.decks[static_cast<std::size_t>(deckNumber_ - 1)].pointer = {at.x(), at.y()};
}

void PlatterView::mouseReleaseEvent(QMouseEvent*) {
    if (!scratching_) return;
    scratching_ = false;
    scratchRelease(program_.turntableOf(program_.deck(deckNumber_)));
    update();
}

} // namespace corvala::vinyl::view
