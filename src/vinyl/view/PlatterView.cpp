/*
 * Shows one deck's turntable and turns mouse input on it into turntable operations. Each paint
 * builds a PlatterPicture from the deck and its vinyl state for the PlatterPainter, and toBox and
 * fromBox convert between widget pixels and the painter's centred 460 x 343 box. A left press on
 * the scratch handle scratches until release; any other press drops the needle, its release lifts
 * it.
 */
#include "vinyl/view/PlatterView.h"

#include "program/Program.h"
#include "vinyl/Platter.h"
#include "vinyl/Scratch.h"

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvala::vinyl::view {

namespace {
constexpr double kHandleGrip = 14; // box pixels around the handle's centre that take a hand
constexpr int kHoverWaitMs = 300;
constexpr int kHoverShownMs = 1000;
} // namespace

PlatterView::PlatterView(program::Program& program, int deckNumber, QWidget* parent)
    : QWidget(parent), program_(program), deckNumber_(deckNumber) {
    setObjectName(QString("platter%1").arg(deckNumber));
    setToolTip("Click on vinyl change position playing.\nRight Click change position of end "
               "(init mix).");
    setMinimumSize(kBoxWidth / 2, kBoxHeight / 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking delivers moves with no button held, which the hover tip needs.
    setMouseTracking(true);
    tip_ = new QLabel(this);
    tip_->setObjectName(QString("lplattertime%1").arg(deckNumber));
    tip_->setAlignment(Qt::AlignCenter);
    tip_->setFixedSize(60, 14);
    tip_->setStyleSheet("background: #fff8c4; color: black; font-size: 9px;");
    tip_->hide();
    hoverWait_ = program.clock.makeTimer(kHoverWaitMs, true, [this] { showHover(); });
    hoverHide_ = program.clock.makeTimer(kHoverShownMs, true, [this] { tip_->hide(); });
    // Moves the system pointer and reads it back: where the desktop leaves it elsewhere, the
    // answer is false.
    program.vinyl.parkPointer = [](ScreenPoint at) {
        QCursor::setPos(at.x, at.y);
        return QCursor::pos() == QPoint(at.x, at.y);
    };
}

PlatterView::~PlatterView() = default;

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
    // Inverse of the painter's fit: in a 920 x 343 view the scale is 1 and the origin (230, 0), so
    // widget point (401, 171) is the record's centre (171, 171).
    return (point - origin) / s;
}

QPointF PlatterView::fromBox(QPointF box) const {
    const double s = scale();
    const QPointF origin((width() - kBoxWidth * s) / 2, (height() - kBoxHeight * s) / 2);
    return origin + box * s;
}

double PlatterView::radiusAt(QPointF point) const {
    const QPointF box = toBox(point);
    // Distance in box pixels from the record's centre, the radius that needleDrop and the hover
    // text take.
    return std::hypot(kCentre - box.x(), kCentre - box.y());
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
    // The handle takes the press only while it is shown, with the left button, within 14 box
    // pixels of its centre.
    if (turntable.vinyl.controlsShown && event->button() == Qt::LeftButton &&
        std::hypot(box.x() - hx, box.y() - hy) <= kHandleGrip) {
        scratching_ = true;
        hoverWait_->stop();
        tip_->hide();
        // The handle's centre goes to scratchPress in global screen pixels, the same space as the
        // pressed point and the later moves.
        const QPoint centre = mapToGlobal(fromBox(QPointF(hx, hy))).toPoint();
        const QPoint pressed = event->globalPosition().toPoint();
        turntable.vinyl.pointer = {pressed.x(), pressed.y()};
        scratchPress(turntable, {centre.x(), centre.y()});
    } else {
        const int radius = static_cast<int>(std::lround(radiusAt(event->position())));
        needleDrop(turntable, radius,
                   event->button() == Qt::RightButton ? NeedleButton::Right : NeedleButton::Left);
    }
    update();
}

void PlatterView::mouseMoveEvent(QMouseEvent* event) {
    if (!scratching_) {
        hoverAt_ = event->position().toPoint();
        // Records where the pointer rests and starts the wait; showHover reads this point when the
        // wait runs out.
        hoverWait_->start();
        return;
    }
    const QPoint at = event->globalPosition().toPoint();
    // During a scratch only the global position is stored in the deck's vinyl state; nothing is
    // called from here.
    program_.vinyl.decks[static_cast<std::size_t>(deckNumber_ - 1)].pointer = {at.x(), at.y()};
}

void PlatterView::mouseReleaseEvent(QMouseEvent*) {
    const VinylDeck turntable = program_.turntableOf(program_.deck(deckNumber_));
    // exchange clears the flag and tells whether this release ends a scratch; a release after any
    // other press lifts the needle.
    if (std::exchange(scratching_, false))
        scratchRelease(turntable);
    else
        needleLifted(turntable);
    update();
}

void PlatterView::leaveEvent(QEvent*) {
    // Stops a pending tip once the pointer leaves; a tip already shown waits for its own hide
    // timer.
    hoverWait_->stop();
}

void PlatterView::showHover() {
    const auto text =
        platterHoverText(program_.vinyl, program_.deck(deckNumber_), radiusAt(hoverAt_));
    if (!text) {
        tip_->hide();
        return;
    }
    tip_->setText(QString::fromStdString(*text));
    // Beside the pointer, turned back inside the view near its right edge.
    int x = hoverAt_.x() + 12;
    // The tip flips to the pointer's left where it would pass the right edge: width 300, pointer x
    // 250 and tip 60 give 262 + 60 > 300, so x = 178.
    if (x + tip_->width() > width()) x = hoverAt_.x() - 12 - tip_->width();
    // Vertically centred on the pointer for the 14-pixel tip, and clamped inside the view.
    tip_->move(x, std::clamp(hoverAt_.y() - 7, 0, std::max(0, height() - tip_->height())));
    tip_->show();
    hoverHide_->start();
}

} // namespace corvala::vinyl::view
