/*
 * Shows a deck's waveform from a cached StripPicture pixmap, with the play line painted over it.
 * refresh compares the wanted picture, the offset into it and the play line with what was last
 * shown. It then asks for a full repaint, or only for the play line's old and new columns.
 * paintEvent redraws the pixmap through syncPicture only when the wanted picture differs, then
 * copies the exposed area shifted by the offset. A press becomes a track fraction handed to the
 * waveform controls. Each pointer move restarts a wait before the hover tip, and a resize reports
 * the new width to the controls.
 */
#include "wave/view/WaveStrip.h"

#include "program/Program.h"
#include "program/WaveControls.h"
#include "wave/view/WaveColours.h"
#include "wave/view/WaveLookOf.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace corvala::wave {

namespace {
constexpr int kHoverWaitMs = 300;
constexpr int kHoverShownMs = 1000;
// Width of the hover tip, also used to flip it back inside the strip.
constexpr int kTipWidth = 60;

// Any button other than right or middle counts as left.
points::MouseButton buttonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return points::MouseButton::Right;
    case Qt::MiddleButton:
        return points::MouseButton::Middle;
    default:
        return points::MouseButton::Left;
    }
}
} // namespace

WaveStrip::WaveStrip(program::Program& program, program::WaveControls& controls, int deck,
                     QWidget* parent)
    : QWidget(parent), program_(program), controls_(controls), deck_(deck) {
    setObjectName(QString("PaintBoxwave%1").arg(deck));
    setAttribute(Qt::WA_OpaquePaintEvent); // the picture covers every pixel
    setMouseTracking(true);
    setMinimumHeight(25);
    tip_ = new QLabel(this);
    tip_->setObjectName(QString("lwavetime%1").arg(deck));
    tip_->setAlignment(Qt::AlignCenter);
    tip_->setFixedSize(kTipWidth, 14);
    tip_->setStyleSheet("background: #fff8c4; color: black; font-size: 9px;");
    tip_->hide();
    hoverWait_ = program.clock.makeTimer(kHoverWaitMs, true, [this] { showHover(); });
    hoverHide_ = program.clock.makeTimer(kHoverShownMs, true, [this] { tip_->hide(); });
}

WaveStrip::~WaveStrip() = default;

StripGeometry WaveStrip::shownGeometry() const {
    const WaveView& view = program_.waves[deck_ - 1].view;
    // The width is at least 1, so the geometry never has zero width.
    const int w = std::max(1, width());
    return {w, view.viewZoom, program::shownScroll(program_, deck_, w), view.movieMode};
}

// Step mode: exactly the visible strip. Movie mode: three widths around the visible part, kept
// while the visible part stays inside it.
StripPicture WaveStrip::wantedPicture() const {
    const deck::DeckState& deck = program_.decks[deck_ - 1];
    StripPicture picture;
    picture.look = waveLookOf(program_, deck_);
    picture.height = height();
    picture.pixelRatio = devicePixelRatioF();
    picture.mixLabel = deck.mixLabel;
    picture.loopStartLabel = deck.loopStartLabel;
    picture.loopEndLabel = deck.loopEndLabel;
    const StripGeometry shown = shownGeometry();
    if (!shown.movieMode) {
        picture.geometry = shown;
        picture.width = shown.width;
        return picture;
    }
    const int w = shown.width;
    const int left = shown.scrollPos - w / 2; // the visible part's left edge on the zoomed track
    // Starts from the old picture's origin, so a picture that still covers the view keeps its
    // place and compares equal.
    int origin = picture_.geometry.scrollPos;
    const bool covered =
        pictureValid_ && picture_.width == 3 * w && left >= origin && left + w <= origin + 3 * w;
    // A new picture starts a quarter width behind the visible part. With w = 400 and scrollPos
    // 10000: left is 9800, origin is 9700, and the picture covers 9700 … 10900. It is kept until
    // left passes 10500.
    if (!covered) origin = left - w / 4; // most of the room ahead, where the track moves
    // movieMode is false here, so the picture is drawn as a plain strip starting at origin.
    picture.geometry = {w, shown.viewZoom, origin, false};
    picture.width = 3 * w;
    return picture;
}

// How far into the picture the visible part starts; always 0 in step mode. With origin 9700 and
// left 9900, this gives 200.
int WaveStrip::pictureOffset(const StripPicture& picture) const {
    const StripGeometry shown = shownGeometry();
    if (!shown.movieMode) return 0;
    return shown.scrollPos - shown.width / 2 - picture.geometry.scrollPos;
}

void WaveStrip::syncPicture() {
    const StripPicture wanted = wantedPicture();
    // Draws only when the wanted picture differs from the cached one.
    if (pictureValid_ && wanted == picture_) return;
    picture_ = wanted;
    pixmap_ = drawStripPicture(picture_);
    pictureValid_ = true;
}

int WaveStrip::playLineX() const {
    const deck::DeckState& deck = program_.decks[deck_ - 1];
    const WaveLook look = waveLookOf(program_, deck_);
    // -1 when the line switch is off, when no bars are drawn, or when the deck is not playing.
    if (!program_.waveSwitches.showLineWave || !look.drawBars || !look.playing) return -1;
    const StripGeometry shown = shownGeometry();
    // In movie mode the line stays at the centre; in step mode it follows the position and is -1
    // once it leaves the strip.
    if (shown.movieMode) return shown.width / 2;
    const int x = xOfFraction(shown, deck.positionFraction);
    return x >= 0 && x < shown.width ? x : -1;
}

QColor WaveStrip::playLineColour() const {
    // Takes the mix colour once the deck is past its mix-out point.
    return program::pastMixOut(program_) ? colours::kMix : colours::kPlayLine;
}

void WaveStrip::refresh() {
    const StripPicture wanted = wantedPicture();
    const int offset = pictureOffset(wanted);
    const int line = playLineX();
    const QColor colour = playLineColour();
    // A new picture or a moved offset (scrolling in movie mode) needs the whole strip repainted.
    // Otherwise only the play line's old and new columns are repainted.
    if (!pictureValid_ || !(wanted == picture_) || offset != shownOffset_) {
        update();
    } else if (line != lineX_ || colour != lineColour_) {
        if (lineX_ >= 0) update(QRect(lineX_, 0, 1, height()));
        if (line >= 0) update(QRect(line, 0, 1, height()));
    }
    // Stored even when nothing was repainted, so the next call compares against the latest state.
    shownOffset_ = offset;
    lineX_ = line;
    lineColour_ = colour;
}

void WaveStrip::paintEvent(QPaintEvent* event) {
    syncPicture();
    QPainter painter(this);
    const QRect target = event->rect();
    const qreal ratio = pixmap_.devicePixelRatio();
    const int offset = pictureOffset(picture_);
    // The source rectangle is in the pixmap's physical pixels: the target shifted by the offset,
    // then scaled. Target x 10 with offset 200 and ratio 2 reads from x 420.
    const QRectF source((target.x() + offset) * ratio, target.y() * ratio, target.width() * ratio,
                        target.height() * ratio);
    painter.drawPixmap(QRectF(target), pixmap_, source);
    const int line = playLineX();
    const QColor colour = playLineColour();
    if (line >= 0) painter.fillRect(line, 0, 1, height(), colour);
    // A paint between two refreshes (an expose) may find the line moved on: the column the
    // next refresh would clear is where the line is now, and the old column and the new one
    // are painted again in full, or the old line would stay on screen.
    if (line != lineX_ || colour != lineColour_) {
        if (lineX_ >= 0) update(QRect(lineX_, 0, 1, height()));
        if (line >= 0) update(QRect(line, 0, 1, height()));
        lineX_ = line;
        lineColour_ = colour;
    }
}

void WaveStrip::mousePressEvent(QMouseEvent* event) {
    const Qt::KeyboardModifiers keys = event->modifiers();
    // The track fraction under the pointer, at its rounded x.
    const double fraction = fractionAtX(shownGeometry(), qRound(event->position().x()));
    controls_.pressWaveform(deck_,
                            {float(fraction), buttonOf(event->button()),
                             bool(keys & Qt::ShiftModifier), bool(keys & Qt::ControlModifier)});
}

void WaveStrip::mouseReleaseEvent(QMouseEvent*) {
    controls_.releaseWaveform(deck_);
}

void WaveStrip::mouseMoveEvent(QMouseEvent* event) {
    hoverAt_ = event->position().toPoint();
    hoverWait_->start();
}

void WaveStrip::leaveEvent(QEvent*) {
    hoverWait_->stop();
}

void WaveStrip::resizeEvent(QResizeEvent*) {
    controls_.setStripWidth(deck_, width());
}

void WaveStrip::showHover() {
    // The width passed is at least 1. When there is no text, the tip is hidden.
    const auto text = program::hoverText(program_, deck_, hoverAt_.x(), std::max(1, width()));
    if (!text) {
        tip_->hide();
        return;
    }
    tip_->setText(QString::fromStdString(*text));
    // Beside the pointer, turned back inside the strip near its right edge.
    int x = hoverAt_.x() + 12;
    // Near the right edge the tip flips to the left side. With width 500 and the pointer at 450:
    // 462 + 60 > 500, so x becomes 378.
    if (x + kTipWidth > width()) x = hoverAt_.x() - 12 - kTipWidth;
    // Centred 7 pixels above the pointer and held within the strip's height.
    tip_->move(x, std::clamp(hoverAt_.y() - 7, 0, std::max(0, height() - tip_->height())));
    tip_->show();
    hoverHide_->start();
}

} // namespace corvala::wave
