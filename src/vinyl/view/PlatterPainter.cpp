/*
 * Draws a turntable from polar shapes around two centres, the record's at (171, 171) and the tone
 * arm's pivot, in box coordinates that fit() maps into the target. The static layers go through
 * staticLayers() into one of two cached pixmaps keyed by all they depend on; paint() blits that
 * pixmap, then draws the moving parts over it with the same fit, so both layers line up.
 */
#include "vinyl/view/PlatterPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace corvala::vinyl::view {

namespace {

constexpr QPointF kArmPivot{375, 87};

// Angle 0 points straight down the screen and 90 points right, since x takes the sine and y the
// cosine: at(origin, 90, 10) is 10 pixels right of origin.
QPointF at(QPointF origin, double degrees, double distance) {
    const double a = degrees * M_PI / 180;
    return {origin.x() + distance * std::sin(a), origin.y() + distance * std::cos(a)};
}

// One device pixel wide at any scale: crisp, and the raster engine's fast path for lines.
QPen line(QColor colour) {
    QPen pen(colour, 0);
    pen.setCosmetic(true);
    return pen;
}

QColor deckColour(int deckNumber, QColor one, QColor two) {
    return deckNumber == 2 ? two : one;
}

void ellipse(QPainter& p, QRectF box, QColor pen, QColor fill) {
    p.setPen(line(pen));
    p.setBrush(fill);
    p.drawEllipse(box);
}

QRectF around(double centre, double from, double to) {
    return QRectF(QPointF(centre + from, centre + from), QPointF(centre + to, centre + to));
}

// A ring as the closed chain of 10-degree chords the record is made of, from `start` degrees.
void ring(QPainter& p, int radius, double start, QColor colour) {
    QPolygonF chain;
    // Thirty-six points, one every 10 degrees, so a `start` shifted by less than 10 moves the
    // chords visibly while a shift of exactly 10 gives the same shape.
    for (double a = start; a < start + 360; a += 10)
        chain << at({kCentre, kCentre}, a, radius);
    p.setPen(line(colour));
    p.drawPolygon(chain);
}

// Checked from the outside in, so the first match wins: 160 and up silver, the three rims at 158,
// 156 and 154, grey grooves down to 40, a black band below that to 31, then the deck's colour down
// to 5.
QColor grooveColour(int radius, int deckNumber) {
    if (radius >= 160) return QColor(197, 197, 201);
    if (radius == 158) return Qt::white;
    if (radius == 156) return Qt::black;
    if (radius == 154) return QColor(68, 68, 68);
    if (radius >= 40) return QColor(128, 128, 128);
    if (radius >= 31) return Qt::black;
    if (radius >= 5) return deckColour(deckNumber, QColor(0, 128, 0), QColor(0, 0, 128));
    return Qt::black;
}

void background(QPainter& p, int deckNumber, bool gradient) {
    const QColor base = deckColour(deckNumber, QColor(0, 28, 0), QColor(0, 0, 21));
    if (!gradient) return p.fillRect(QRectF(0, 0, kBoxWidth, kBoxHeight), base);
    QLinearGradient fade(0, 0, 0, kBoxHeight);
    fade.setColorAt(0, QColor(128, 128, 128));
    fade.setColorAt(1, base);
    p.fillRect(QRectF(0, 0, kBoxWidth, kBoxHeight), fade);
}

void armBase(QPainter& p) {
    ellipse(p, QRectF(QPointF(307, 19), QPointF(443, 155)), Qt::black, QColor(37, 37, 37));
    ellipse(p, QRectF(QPointF(310, 22), QPointF(440, 152)), QColor(128, 128, 128),
            QColor(55, 55, 55));
    ellipse(p, QRectF(QPointF(335, 47), QPointF(415, 127)), QColor(192, 192, 192),
            QColor(12, 12, 12));
    ellipse(p, QRectF(QPointF(401, 75), QPointF(425, 99)), QColor(192, 192, 192),
            QColor(61, 61, 61));
    ellipse(p, QRectF(QPointF(407, 81), QPointF(420, 93)), QColor(192, 192, 192),
            QColor(128, 128, 128));
}

void record(QPainter& p, int deckNumber, float strobeOffset, int strobePhase, bool shown) {
    ellipse(p, around(kCentre, -167, 168), QColor(192, 192, 192), Qt::black);
    if (!shown) {
        ellipse(p, around(kCentre, -164, 165), Qt::white, QColor(128, 128, 128));
        ellipse(p, around(kCentre, -158, 159), Qt::black, Qt::black);
        return;
    }
    p.setBrush(Qt::NoBrush);
    // Rings step by 2 down to 40 and by 1 below it: 164, 162, ..., 40, 38, 37, ..., 1. The outer
    // ring turns by strobeOffset and all others by -strobePhase.
    for (int r = 164; r >= 1; r -= (r >= 40 ? 2 : 1))
        ring(p, r, r == 164 ? strobeOffset : -strobePhase, grooveColour(r, deckNumber));
}

void pointRings(QPainter& p, const PlatterPicture& picture) {
    const std::array<QColor, 4> colours{
        QColor(255, 0, 0), deckColour(picture.deckNumber, QColor(0, 255, 0), QColor(0, 255, 255)),
        QColor(255, 255, 0), QColor(255, 0, 255)};
    p.setBrush(Qt::NoBrush);
    // Drawn in array order, so a later point on the same ring paints over an earlier one; a
    // fraction of zero or less gives ring 0 and is skipped.
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (const int r = pointRing(picture.fractions[i]))
            ring(p, r, -picture.strobePhase, colours[i]);
}

// Each corner is an (angle, distance) pair around the arm's pivot, offset by the arm's angle, so
// the whole polygon swings rigidly with it.
QPolygonF armPolygon(double t, std::initializer_list<std::pair<double, double>> corners) {
    QPolygonF polygon;
    for (const auto& [angle, distance] : corners)
        polygon << at(kArmPivot, t + angle, distance);
    return polygon;
}

void toneArm(QPainter& p, float armAngle) {
    // The arm is drawn 4 degrees short of armAngle; at rest (360) its shapes sit at 356.
    const double t = armAngle - 4;
    p.setPen(line(Qt::black));
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(armPolygon(t, {{184, 78},
                                 {-5, 56},
                                 {5.5, 153},
                                 {-7.85, 240},
                                 {-6.2, 243},
                                 {10, 158},
                                 {5, 53},
                                 {176.5, 78}}));
    p.setPen(line(Qt::white));
    p.drawLine(kArmPivot, at(kArmPivot, t, 55));
    p.drawLine(kArmPivot, at(kArmPivot, t + 180, 78));
    p.drawLine(at(kArmPivot, t, 55), at(kArmPivot, t + 8, 155));
    p.drawLine(at(kArmPivot, t + 8, 155), at(kArmPivot, t - 7.5, 247));
    p.setPen(line(Qt::black));
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(armPolygon(t, {{195, 70}, {207, 40}, {153, 40}, {165, 70}}));
    p.setBrush(QColor(128, 128, 128));
    p.drawPolygon(armPolygon(t, {{198, 68}, {200, 60}, {160, 60}, {162, 68}}));
    p.drawPolygon(armPolygon(t, {{204, 51}, {209, 44}, {151, 44}, {156, 51}}));
    ellipse(p, QRectF(QPointF(355, 67), QPointF(395, 107)), QColor(192, 192, 192),
            QColor(61, 61, 61));
    ellipse(p, QRectF(QPointF(360, 72), QPointF(390, 102)), QColor(192, 192, 192),
            QColor(128, 128, 128));
    p.setPen(line(Qt::black));
    p.setBrush(QColor(61, 61, 61));
    p.drawPolygon(QPolygonF({{348, 57}, {398, 97}, {393, 105}, {338, 72}}));
    ellipse(p, QRectF(QPointF(370, 82), QPointF(380, 92)), Qt::white, QColor(128, 128, 128));
}

void handle(QPainter& p, int handleAngle) {
    const auto [x, y] = handleCentre(handleAngle);
    QRadialGradient shine(QPointF(x - 3, y - 3), 12);
    shine.setColorAt(0, QColor(235, 235, 235));
    shine.setColorAt(1, QColor(90, 90, 96));
    p.setPen(QPen(QColor(20, 20, 20), 1.5));
    p.setBrush(shine);
    p.drawEllipse(QPointF(x, y), 11, 11);
}

// The smaller ratio wins so the whole box fits: a 920 x 343 target gives min(2, 1) = 1, and fit()
// then shifts the box 230 pixels right to centre it.
double scaleFor(QSize target) {
    return std::min(target.width() / double(kBoxWidth), target.height() / double(kBoxHeight));
}

// The box's 460 x 343 layout fitted into `target`, kept in proportion.
void fit(QPainter& p, QSize target) {
    const double scale = scaleFor(target);
    p.translate((target.width() - kBoxWidth * scale) / 2,
                (target.height() - kBoxHeight * scale) / 2);
    p.scale(scale, scale);
}

} // namespace

int pointRing(float fraction) {
    if (fraction <= 0) return 0;
    // Maps the fraction onto 114 pixels of groove, outermost at the start: 0.5 gives x = 57, odd,
    // so ring 96; 1 or more gives x = 0 and ring 40.
    const int x = static_cast<int>(std::lround((1 - std::min(fraction, 1.0f)) * 114));
    // Odd x is lowered by one, so the result is always an even ring from 40 to 154, one the record
    // actually draws.
    return x % 2 ? 39 + x : 40 + x; // rings from 40 up are the even ones
}

std::array<int, 2> handleCentre(int handleAngle) {
    // The handle travels a circle of radius 110 around the record's centre; angle 0 puts it
    // straight above at (171, 61), 90 to the right at (281, 171).
    const double a = (handleAngle + 270) * M_PI / 180;
    return {kCentre + int(std::lround(std::cos(a) * 110)),
            kCentre + int(std::lround(std::sin(a) * 110))};
}

const QPixmap& PlatterPainter::staticLayers(const Key& key) {
    // A hit returns the cached pixmap untouched; the reference stays valid until a later miss
    // overwrites that slot.
    for (const auto& [cached, pixmap] : cache_)
        if (cached == key) return pixmap;
    // A miss replaces the slots in turn, so the two most recent keys stay cached, enough for a
    // turning record that alternates between two shimmer states.
    auto& [cached, pixmap] = cache_[static_cast<std::size_t>(nextSlot_)];
    nextSlot_ = 1 - nextSlot_;
    cached = key;
    pixmap = QPixmap(key.size * key.ratio);
    pixmap.setDevicePixelRatio(key.ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    fit(p, key.size);
    background(p, key.deckNumber, key.gradient);
    armBase(p);
    record(p, key.deckNumber, key.strobeOffset, key.strobePhase, key.recordShown);
    return pixmap;
}

void PlatterPainter::paint(QPainter& painter, const PlatterPicture& picture, QSize target,
                           qreal ratio) {
    const Key key{picture.deckNumber,
                  picture.recordShown,
                  picture.strobeOffset,
                  picture.strobePhase,
                  picture.gradient,
                  target,
                  ratio};
    // The pixmap already holds the fit transform, so it goes on at the widget origin before this
    // painter is transformed; save and restore leave the caller's painter as it came in.
    painter.drawPixmap(0, 0, staticLayers(key));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    fit(painter, target);
    if (picture.recordShown) pointRings(painter, picture);
    toneArm(painter, picture.armAngle);
    ellipse(painter, around(kCentre, -3, 3), QColor(192, 192, 192), Qt::white);
    if (picture.recordShown && !picture.label.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(8);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(picture.labelX, picture.labelY + 8), picture.label);
    }
    if (picture.handleShown) handle(painter, picture.handleAngle);
    painter.restore();
}

} // namespace corvala::vinyl::view
