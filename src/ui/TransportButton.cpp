/*
 * Draws a transport key entirely by hand: a rounded body whose gradient follows the state
 * (disabled, pressed, hovered, idle), an optional glow in the accent colour when lit, and a glyph
 * built as a filled path. paintEvent calls the body, glow and glyph painters in that order on the
 * rectangle from bodyRect, which leaves a margin for the glow. The setters repaint only when a
 * value changes, and setGlyph also updates the geometry because the size hint depends on the
 * glyph.
 */
#include "ui/TransportButton.h"

#include "ui/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace corvala::ui {

namespace {

// bodyRect insets by this much on each side: a 46 x 34 widget gets a 41 x 29 body.
constexpr qreal kGlowMargin = 2.5; // room outside the body for the lit glow

// The gradient runs from top to bottom; edge is the 1-px outline.
struct BodyColours {
    QColor top;
    QColor bottom;
    QColor edge;
};

const BodyColours kIdle{{0x27, 0x2b, 0x33}, {0x1f, 0x22, 0x29}, {0x35, 0x3a, 0x44}};
const BodyColours kHover{{0x2d, 0x32, 0x3b}, {0x24, 0x28, 0x2f}, {0x45, 0x4b, 0x57}};
const BodyColours kDown{{0x19, 0x1b, 0x20}, {0x1d, 0x20, 0x26}, {0x30, 0x34, 0x3d}};
const BodyColours kDisabled{{0x1e, 0x21, 0x26}, {0x1c, 0x1f, 0x24}, {0x2a, 0x2e, 0x35}};

const QColor kGlyph(0xd8, 0xdc, 0xe3);
const QColor kGlyphHover(0xee, 0xf1, 0xf5);
const QColor kGlyphDown(0xb4, 0xb9, 0xc2);
const QColor kGlyphDisabled(0x4d, 0x52, 0x5c);

void addTriangle(QPainterPath& path, const QRectF& box, bool pointsRight) {
    // The base is a vertical edge on one side of the box and the tip sits mid-height on the other
    // side; the last point repeats the first to close the outline.
    const qreal tipX = pointsRight ? box.right() : box.left();
    const qreal baseX = pointsRight ? box.left() : box.right();
    path.addPolygon(QPolygonF(
        {{baseX, box.top()}, {tipX, box.center().y()}, {baseX, box.bottom()}, {baseX, box.top()}}));
    path.closeSubpath();
}

// A box of the given share of the square `s`, centred on `centre`.
QRectF centredBox(const QPointF& centre, qreal s, qreal widthShare, qreal heightShare) {
    // For s = 20 with shares 0.84 and 0.96 the box is 16.8 x 19.2, centred on centre.
    QRectF box(0, 0, s * widthShare, s * heightShare);
    box.moveCenter(centre);
    return box;
}

void addBars(QPainterPath& path, const QRectF& box, qreal barShare) {
    // Each bar takes barShare of the box width at one edge; at 0.36 the gap between the bars is
    // 28% of the box.
    const qreal bar = box.width() * barShare;
    path.addRect(QRectF(box.left(), box.top(), bar, box.height()));
    path.addRect(QRectF(box.right() - bar, box.top(), bar, box.height()));
}

void addDoubleTriangle(QPainterPath& path, const QRectF& box, bool pointsRight) {
    // Two triangles of half the width each, side by side, tip to base.
    const qreal half = box.width() / 2;
    addTriangle(path, QRectF(box.left(), box.top(), half, box.height()), pointsRight);
    addTriangle(path, QRectF(box.left() + half, box.top(), half, box.height()), pointsRight);
}

void addPlayPause(QPainterPath& path, const QPointF& centre, qreal s) {
    const QRectF box = centredBox(centre, s, 1.0, 0.72);
    // The box is s wide and 0.72 s high: the triangle fills the left 46%, and the bars fill the
    // right 40% starting at 60%, leaving a 14% gap.
    addTriangle(path, QRectF(box.left(), box.top(), box.width() * 0.46, box.height()), true);
    addBars(path,
            QRectF(box.left() + box.width() * 0.6, box.top(), box.width() * 0.4, box.height()),
            0.36);
}

// Glyphs are built in a square of side `s`; the play triangle is nudged right because its
// visual weight sits left of its box's middle.
QPainterPath glyphPath(TransportButton::Glyph glyph, const QPointF& centre, qreal s) {
    using Glyph = TransportButton::Glyph;
    QPainterPath path;
    // Winding fill makes touching or overlapping subpaths fill solid instead of cancelling out.
    path.setFillRule(Qt::WindingFill);
    switch (glyph) {
    case Glyph::Play:
        addTriangle(path, centredBox(centre + QPointF(s * 0.08, 0), s, 0.84, 0.96), true);
        break;
    case Glyph::Pause:
        addBars(path, centredBox(centre, s, 0.78, 0.9), 0.36);
        break;
    case Glyph::Stop:
        path.addRect(centredBox(centre, s, 0.78, 0.78));
        break;
    case Glyph::FastForward:
        // Both double arrows are 1.1 s wide and shifted 0.04 s toward their tips, one the mirror
        // image of the other.
        addDoubleTriangle(path, centredBox(centre + QPointF(s * 0.04, 0), s, 1.1, 0.74), true);
        break;
    case Glyph::Rewind:
        addDoubleTriangle(path, centredBox(centre - QPointF(s * 0.04, 0), s, 1.1, 0.74), false);
        break;
    case Glyph::PlayPause:
        addPlayPause(path, centre, s);
        break;
    }
    return path;
}

} // namespace

TransportButton::TransportButton(Glyph glyph, QWidget* parent)
    : QAbstractButton(parent), glyph_(glyph) {
    // Keyboard focus belongs to the deck shortcuts, not to whichever button was clicked last.
    setFocusPolicy(Qt::NoFocus);
    // Fixed in both directions, so layouts give the key exactly its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TransportButton::sizeHint() const {
    // The combined play/pause key is smaller than the other transport keys.
    return glyph_ == Glyph::PlayPause ? QSize(34, 24) : QSize(46, 34);
}

QSize TransportButton::minimumSizeHint() const {
    return {18, 14};
}

void TransportButton::setGlyph(Glyph glyph) {
    if (glyph == glyph_) return;
    glyph_ = glyph;
    // The size hint depends on the glyph, so the layout has to ask again.
    updateGeometry();
    update();
}

void TransportButton::setLit(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    update();
}

void TransportButton::setAccent(const QColor& accent) {
    if (accent == accent_) return;
    accent_ = accent;
    update();
}

void TransportButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TransportButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

QRectF TransportButton::bodyRect() const {
    return QRectF(rect()).adjusted(kGlowMargin, kGlowMargin, -kGlowMargin, -kGlowMargin);
}

void TransportButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = bodyRect();
    // A widget of 5 px or less in either direction leaves no body, and nothing is drawn.
    if (body.width() <= 0 || body.height() <= 0) return;
    paintBody(painter, body);
    // The glow goes over the body and under the glyph, and only while the button is enabled.
    if (lit_ && isEnabled()) paintGlow(painter, body);
    paintGlyph(painter, body);
}

void TransportButton::paintBody(QPainter& painter, const QRectF& body) const {
    // Priority: disabled, then pressed, then hovered, then idle.
    const BodyColours& colours = !isEnabled() ? kDisabled
                                 : isDown()   ? kDown
                                 : hovered_   ? kHover
                                              : kIdle;
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, colours.top);
    fill.setColorAt(1, colours.bottom);
    // A quarter of the shorter side, roughly: a 41 x 29 body gets a radius of about 6.96.
    const qreal radius = std::min(body.width(), body.height()) * 0.24;
    painter.setPen(QPen(colours.edge, 1));
    painter.setBrush(fill);
    // The half-pixel inset centres the 1-px pen on pixel rows, keeping the outline crisp.
    painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// A soft halo outside and a tint inside, bright enough to read across a dim booth.
void TransportButton::paintGlow(QPainter& painter, const QRectF& body) const {
    const qreal radius = std::min(body.width(), body.height()) * 0.24;
    painter.setBrush(Qt::NoBrush);
    // The wide, faint pen is drawn half a pixel outside the body, so half of it falls into the
    // glow margin.
    painter.setPen(QPen(withAlpha(accent_, 50), 4));
    painter.drawRoundedRect(body.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 1, radius + 1);
    painter.setPen(QPen(withAlpha(accent_, 210), 1.2));
    // The tint is fainter while the button is held down.
    painter.setBrush(withAlpha(accent_, isDown() ? 20 : 30));
    painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

QColor TransportButton::glyphColour() const {
    if (!isEnabled()) return kGlyphDisabled;
    // A lit glyph takes the accent colour, 25% lighter, or only 5% lighter while pressed.
    if (lit_) return accent_.lighter(isDown() ? 105 : 125);
    if (isDown()) return kGlyphDown;
    return hovered_ ? kGlyphHover : kGlyph;
}

void TransportButton::paintGlyph(QPainter& painter, const QRectF& body) const {
    const qreal share = glyph_ == Glyph::PlayPause ? 0.56 : 0.42;
    // The glyph square is a share of the body's shorter side: a 29-px-high body gives s = 12.18,
    // or 16.24 for PlayPause.
    const qreal s = std::min(body.width(), body.height()) * share;
    // A pressed glyph drops half a pixel, so the key looks pushed in.
    const QPointF centre = body.center() + QPointF(0, isDown() ? 0.5 : 0);
    const QColor colour = glyphColour();
    // A stroke in the fill colour rounds the corners off slightly, which reads softer.
    painter.setPen(
        QPen(colour, std::max(1.0, s * 0.07), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    painter.drawPath(glyphPath(glyph_, centre, s));
}

} // namespace corvala::ui
