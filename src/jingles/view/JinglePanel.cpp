/*
 * Draws the pads, the mute switch and the volume slider from the jingle state held in the program
 * context, and turns mouse presses into calls on the jingle functions. The layout is plain
 * arithmetic: pads sit in a four-column grid, the mute switch takes the fifth column of the first
 * row, and the slider track follows it. The panel's knob moves over its own pixel range (the track
 * height less an 8-pixel knob). It converts to and from the state's kSliderRange whenever it reads
 * or writes sliderTop. refresh repaints only when the state has changed since the last paint,
 * which paintEvent records.
 */
#include "jingles/view/JinglePanel.h"

#include "jingles/Jingles.h"
#include "program/Program.h"

#include <QFileDialog>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace corvala::jingles {

namespace {
constexpr int kPadWidth = 58, kPadHeight = 20, kGap = 4, kColumns = 4;
constexpr int kTrackWidth = 10, kKnobHeight = 8;
constexpr int kHeight = 2 * kPadHeight + kGap;
const QColor kGround(0x1a, 0x1d, 0x23), kPadGrey(0x3a, 0x3f, 0x48), kPadGreen(0x2f, 0x9e, 0x55);
const QColor kText(0xd8, 0xdc, 0xe2), kTrack(0x0c, 0x0e, 0x11), kFill(0x3d, 0x7b, 0xc4);
const QColor kKnobGrey(0x9a, 0xa0, 0xa8), kKnobRed(0xd0, 0x3a, 0x3a);
} // namespace

JinglePanel::JinglePanel(program::Program& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("jinglePanel");
    setFixedSize(sizeHint());
    chooseFile = [this] {
        return QFileDialog::getOpenFileName(
            this, "Choose your custom jingle",
            QString::fromStdString(context_.exeFolder + "jingle/"),
            "Jingles (*.mo3 *.xm *.mod *.s3m *.it *.mtm *.umx *.mp? *.ogg *.wav *.flac *.opus "
            "*.aif *.aiff *.m4a *.aac *.wma);;All (*)");
    };
}

QSize JinglePanel::sizeHint() const {
    // With these constants the panel is 4 × 62 + 58 + 8 + 10 = 324 pixels wide and 44 high.
    return {kColumns * (kPadWidth + kGap) + kPadWidth + 2 * kGap + kTrackWidth, kHeight};
}

// Pad 5 (index 4) starts the second row at x 0, y 24. Pad 7 (index 6) sits at x 124, y 24.
QRect JinglePanel::padRect(int pad) const {
    const int index = pad - 1;
    return {index % kColumns * (kPadWidth + kGap), index / kColumns * (kPadHeight + kGap),
            kPadWidth, kPadHeight};
}

QRect JinglePanel::muteRect() const {
    return {kColumns * (kPadWidth + kGap), 0, kPadWidth, kPadHeight};
}

QRect JinglePanel::sliderRect() const {
    // right() is left + width − 1, so adding 1 gives the mute box's outer edge at x 306; the gap
    // then puts the track at x 310.
    return {muteRect().right() + 1 + kGap, 0, kTrackWidth, kHeight};
}

// Maps the state's 0…kSliderRange onto the panel's 0…36 (44 − 8). For example, a state top of 52
// gives 18.
int JinglePanel::knobTop() const {
    const int range = sliderRect().height() - kKnobHeight;
    return static_cast<int>(std::lround(double(context_.jingles.sliderTop) * range / kSliderRange));
}

void JinglePanel::refresh() {
    // paintedTop_ starts at −1, so a refresh before the first paint always asks for one.
    if (paintedTop_ != context_.jingles.sliderTop || paintedMute_ != context_.jingles.jingleMuted)
        update();
}

int JinglePanel::padAt(const QPoint& point) const {
    for (int pad = 1; pad <= kJinglePads; ++pad)
        if (padRect(pad).contains(point)) return pad;
    // 0 is never a pad number, so callers can test the result as true or false.
    return 0;
}

void JinglePanel::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // A pad press returns before the final update, because pressPad repaints on its own when it
    // plays.
    if (const int pad = padAt(point)) return pressPad(pad, *event);
    if (muteRect().contains(point)) {
        toggleJingleMute(context_.engine, context_.jingles);
    } else if (sliderRect().contains(point)) {
        holdingKnob_ = true;
        const int top = knobTop();
        const bool onKnob = point.y() >= top && point.y() < top + kKnobHeight;
        // When the knob itself is grabbed, the offset keeps the same point of the knob under the
        // pointer for the whole drag.
        holdOffset_ = onKnob ? point.y() - top : kKnobHeight / 2; // a track click centres it
        moveKnob(point.y());
    }
    update();
}

void JinglePanel::pressPad(int pad, const QMouseEvent& event) {
    // The right button, or any button with Ctrl or Shift held, chooses a file instead of playing.
    const bool choose = event.button() == Qt::RightButton ||
                        event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (choose) {
        // An unset chooseFile, or a cancelled dialog, gives an empty name, which chooseJingleFile
        // ignores.
        const QString file = chooseFile ? chooseFile() : QString();
        chooseJingleFile(context_.jingles, pad, file.toStdString());
        return;
    }
    // This lights the pad green until the mouse is released.
    pressedPad_ = pad;
    playJingle(context_.engine, context_.jingles, pad);
    update();
}

void JinglePanel::mouseMoveEvent(QMouseEvent* event) {
    if (holdingKnob_) moveKnob(event->position().toPoint().y());
}

void JinglePanel::mouseReleaseEvent(QMouseEvent*) {
    // Any release ends both a pad press and a knob drag.
    pressedPad_ = 0;
    holdingKnob_ = false;
    update();
}

void JinglePanel::moveKnob(int y) {
    const int range = sliderRect().height() - kKnobHeight;
    // The pointer's y less the grab offset is the knob's top in panel pixels, clamped to the
    // track. It is then scaled back to state units: a panel top of 18 gives 52, which
    // setJingleSlider may still snap to an end.
    const int top = std::clamp(y - holdOffset_, 0, range);
    setJingleSlider(context_.engine, context_.jingles,
                    static_cast<int>(std::lround(double(top) * kSliderRange / range)));
    update();
}

bool JinglePanel::event(QEvent* event) {
    // Only tooltip events are handled here; every other event goes to QWidget.
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const QPoint point = static_cast<QHelpEvent*>(event)->pos();
    QString hint;
    if (const int pad = padAt(point)) hint = QString::fromStdString(padHint(pad));
    // The three areas do not overlap, so at most one assignment takes effect. Outside all of them
    // the hint stays empty, and showText with empty text hides any tooltip being shown.
    if (muteRect().contains(point)) hint = "Mute jingles";
    if (sliderRect().contains(point)) hint = "Move slider change volume of jingles.";
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hint, this);
    return true;
}

void JinglePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kGround);
    for (int pad = 1; pad <= kJinglePads; ++pad)
        paintPad(painter, pad);
    const bool muted = context_.jingles.jingleMuted;
    painter.fillRect(muteRect(), muted ? kKnobRed : kPadGrey);
    painter.setPen(kText);
    painter.drawText(muteRect(), Qt::AlignCenter, "mute j");
    paintSlider(painter);
    // Recorded so that refresh can tell whether the state has changed since this paint.
    paintedTop_ = context_.jingles.sliderTop;
    paintedMute_ = muted;
}

void JinglePanel::paintPad(QPainter& painter, int pad) {
    painter.fillRect(padRect(pad), pad == pressedPad_ ? kPadGreen : kPadGrey);
    painter.setPen(kText);
    painter.drawText(padRect(pad), Qt::AlignCenter, QString::fromStdString(padCaption(pad)));
}

void JinglePanel::paintSlider(QPainter& painter) {
    const QRect track = sliderRect();
    const int top = knobTop();
    painter.fillRect(track, kTrack);
    // The blue fill runs from just below the knob to the bottom of the track, 2 pixels in from
    // each side. A knob at the top, meaning full volume, therefore shows the longest bar.
    painter.fillRect(track.adjusted(2, top + kKnobHeight, -2, 0), kFill);
    painter.fillRect(QRect(track.left(), top, track.width(), kKnobHeight),
                     holdingKnob_ ? kKnobRed : kKnobGrey);
    // Only while the knob is being dragged is the level shown, below the mute switch in the second
    // row's fifth column. For example, jingleLevel 0.5 shows "Vol: 50 %".
    if (!holdingKnob_) return;
    const int percent = static_cast<int>(std::lround(context_.jingles.jingleLevel * 100));
    painter.setPen(kText);
    painter.drawText(muteRect().translated(0, kPadHeight + kGap), Qt::AlignCenter,
                     QString("Vol: %1 %").arg(percent));
}

} // namespace corvala::jingles
