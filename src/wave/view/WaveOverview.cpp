/*
 * Draws the overview strip: a cached pixmap of the whole track, rebuilt only when the wanted
 * OverviewPicture changes. The pixmap lies over a grey background, with the strip's shown window
 * blacked out and edged by two tip lines, plus a one-pixel play line. refresh() runs each tick and
 * compares the window, line position and colour with what it stored last time. It then repaints
 * the whole widget, only the old and new line columns, or nothing. A press hands the x position to
 * the controls to scroll the strip.
 */
#include "wave/view/WaveOverview.h"

#include "program/Program.h"
#include "program/WaveControls.h"
#include "wave/view/WaveColours.h"
#include "wave/view/WaveLookOf.h"
#include "wave/view/WaveStrip.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvala::wave {

WaveOverview::WaveOverview(program::Program& program, program::WaveControls& controls,
                           const WaveStrip& strip, int deck, QWidget* parent)
    : QWidget(parent), program_(program), controls_(controls), strip_(strip), deck_(deck) {
    setObjectName(QString("PaintBoxover%1").arg(deck));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

OverviewPicture WaveOverview::wantedPicture() const {
    return {waveLookOf(program_, deck_), width(), height(), devicePixelRatioF()};
}

// In movie mode the strip's left edge is half a strip before the scroll it centres on.
OverviewWindow WaveOverview::shownWindow() const {
    StripGeometry shown = strip_.shownGeometry();
    shown.scrollPos -= shown.movieShift();
    return overviewWindow(shown, width());
}

int WaveOverview::playLineX() const {
    const WaveLook look = waveLookOf(program_, deck_);
    // -1 means no line: the line is switched off, there are no bars, or the deck is not playing.
    if (!program_.waveSwitches.showLineWave || !look.drawBars || !look.playing) return -1;
    return overviewX(program_.decks[deck_ - 1].positionFraction, width());
}

void WaveOverview::refresh() {
    const OverviewWindow window = shownWindow();
    const int line = playLineX();
    // Past the mix-out point the line turns red even when it has not moved, so the colour is
    // compared too.
    const QColor colour = program::pastMixOut(program_) ? colours::kMix : colours::kPosition;
    if (!pictureValid_ || !(wantedPicture() == picture_) || window.x != windowX_ ||
        window.width != windowWidth_) {
        update();
    } else if (line != lineX_ || colour != lineColour_) {
        // Only the one-pixel columns of the old and new line are invalidated, and a -1 on either
        // side is skipped.
        if (lineX_ >= 0) update(QRect(lineX_, 0, 1, height()));
        if (line >= 0) update(QRect(line, 0, 1, height()));
    }
    // Stored on every call, so the next tick compares against what this one saw.
    windowX_ = window.x;
    windowWidth_ = window.width;
    lineX_ = line;
    lineColour_ = colour;
}

void WaveOverview::paintEvent(QPaintEvent*) {
    const OverviewPicture wanted = wantedPicture();
    // The costly pixmap is rebuilt only for a new picture. The window, frame and line are drawn
    // fresh on each paint.
    if (!pictureValid_ || !(wanted == picture_)) {
        picture_ = wanted;
        pixmap_ = drawOverviewPicture(picture_);
        pictureValid_ = true;
    }
    const int w = width(), h = height();
    const OverviewWindow window = shownWindow();
    QPainter painter(this);
    painter.fillRect(rect(), colours::kOverviewBackground);
    // The black window is filled before the pixmap, so the pixmap is drawn over it.
    painter.fillRect(window.x, 0, window.width, h, Qt::black);
    painter.drawPixmap(0, 0, pixmap_);
    painter.setPen(colours::kOverviewIdle);
    painter.drawRect(0, 0, w - 1, h - 1);
    painter.fillRect(window.x, 0, 1, h, colours::kTip);
    // The right tip sits at x + width, one column past the window's last.
    painter.fillRect(window.x + window.width, 0, 1, h, colours::kTip);
    const int line = playLineX();
    if (line >= 0)
        painter.fillRect(line, 0, 1, h,
                         program::pastMixOut(program_) ? colours::kMix : colours::kPosition);
}

void WaveOverview::mousePressEvent(QMouseEvent* event) {
    controls_.scrollFromOverview(deck_, qRound(event->position().x()), width(),
                                 strip_.shownGeometry().width);
}

} // namespace corvala::wave
