#include "ui/DigitDisplay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace corvala::ui {

namespace {

// Layout in units of the big digits' height, so the readout scales as one piece.
constexpr qreal kDigitWidth = 0.54;
constexpr qreal kDigitGap = 0.15;
constexpr qreal kColonWidth = 0.34;
constexpr qreal kDotWidth = 0.30;
constexpr qreal kSmallScale = 0.74; // milliseconds matter less than minutes and seconds
constexpr qreal kSlant = 0.08;      // the slight lean of a real LED readout
// Two minute digits; a third (and its gap) widens it only while it shows.
constexpr qreal kReadoutWidth = 4 * kDigitWidth + 2 * kDigitGap + kColonWidth + kDotWidth +
                                kSmallScale * (3 * kDigitWidth + 2 * kDigitGap) + kSlant;
constexpr qreal kHundredsWidth = kDigitWidth + kDigitGap;
constexpr int kDigitCount = 8;
constexpr int kFirstSecond = 3;      // the first digit after the colon
constexpr int kFirstMillisecond = 5; // the first digit after the point

constexpr qreal kSegmentThickness = 0.22; // of the digit's width
constexpr qreal kSegmentGap = 0.14;       // of the segment's thickness

const QColor kPanel(0x0d, 0x0f, 0x13);
const QColor kPanelEdge(0x26, 0x2a, 0x31);
const QColor kRemaining(0xe0, 0x5a, 0x4f);

// Segments a..g as bits 0..6, for the digits 0..9.
constexpr std::array<int, 10> kSegmentMasks{0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                            0x6D, 0x7D, 0x07, 0x7F, 0x6F};

struct SegmentPaths {
    QPainterPath lit;
    QPainterPath unlit;
};

// The classic six-sided bar, tapered at both ends so neighbouring segments fit together.
QPolygonF horizontalSegment(qreal x0, qreal x1, qreal y, qreal t) {
    const qreal g = t * kSegmentGap;
    const qreal h = t / 2;
    return QPolygonF({{x0 + g, y},
                      {x0 + g + h, y - h},
                      {x1 - g - h, y - h},
                      {x1 - g, y},
                      {x1 - g - h, y + h},
                      {x0 + g + h, y + h}});
}

QPolygonF verticalSegment(qreal x, qreal y0, qreal y1, qreal t) {
    const qreal g = t * kSegmentGap;
    const qreal h = t / 2;
    return QPolygonF({{x, y0 + g},
                      {x + h, y0 + g + h},
                      {x + h, y1 - g - h},
                      {x, y1 - g},
                      {x - h, y1 - g - h},
                      {x - h, y0 + g + h}});
}

std::array<QPolygonF, 7> segmentsIn(const QRectF& box) {
    const qreal t = box.width() * kSegmentThickness;
    const qreal left = box.left() + t / 2;
    const qreal right = box.right() - t / 2;
    const qreal top = box.top() + t / 2;
    const qreal middle = box.center().y();
    const qreal bottom = box.bottom() - t / 2;
    return {horizontalSegment(left, right, top, t),    verticalSegment(right, top, middle, t),
            verticalSegment(right, middle, bottom, t), horizontalSegment(left, right, bottom, t),
            verticalSegment(left, middle, bottom, t),  verticalSegment(left, top, middle, t),
            horizontalSegment(left, right, middle, t)};
}

// 0 and anything out of range show as blank; 10 is the digit zero.
int segmentMask(int value) {
    if (value == 10) return kSegmentMasks[0];
    return value >= 1 && value <= 9 ? kSegmentMasks[value] : 0;
}

void addSegments(SegmentPaths& paths, const QRectF& box, int value) {
    const int mask = segmentMask(value);
    const auto segments = segmentsIn(box);
    for (int s = 0; s < 7; ++s)
        ((mask >> s) & 1 ? paths.lit : paths.unlit).addPolygon(segments[s]);
}

void addDot(SegmentPaths& paths, const QPointF& centre, qreal size, bool lit) {
    QRectF square(0, 0, size, size);
    square.moveCenter(centre);
    (lit ? paths.lit : paths.unlit).addRoundedRect(square, size * 0.2, size * 0.2);
}

// The minutes' hundreds take room only while lit.
bool hundredsShown(const std::array<int, kDigitCount>& digits) {
    return segmentMask(digits[0]) != 0;
}

// Places the digits and the separators from left to right inside the widget.
class ReadoutLayout {
  public:
    ReadoutLayout(const std::array<int, kDigitCount>& digits, QSize size)
        : digits_(digits), first_(hundredsShown(digits) ? 0 : 1) {
        const qreal padding = size.height() * 0.17;
        const qreal width = kReadoutWidth + (first_ == 0 ? kHundredsWidth : 0);
        unit_ = std::min(size.height() - 2 * padding, (size.width() - 2 * padding) / width);
        top_ = (size.height() - unit_) / 2;
        left_ = (size.width() - unit_ * width) / 2 + unit_ * kSlant / 2;
        placePieces();
    }

    qreal unit() const { return unit_; }
    qreal middle() const { return top_ + unit_ / 2; }

    // The readout in pieces, left to right: the digits, then the colon and the point. A
    // piece's state says everything that decides how it looks, so a drawn piece can be kept
    // and reused while its state stays the same; its paths are only built to draw it anew.
    static constexpr int kColon = kDigitCount, kPoint = kDigitCount + 1;
    static constexpr int kPieces = kDigitCount + 2;
    int firstPiece() const { return first_; }
    int state(int index) const {
        return index < kDigitCount ? segmentMask(digits_[index]) : anyShown();
    }
    SegmentPaths paths(int index) const {
        SegmentPaths paths;
        const qreal x = lefts_[static_cast<std::size_t>(index)];
        if (index == kColon)
            addColon(paths, x);
        else if (index == kPoint)
            addPoint(paths, x);
        else
            addDigit(paths, x, index, index < kFirstMillisecond ? 1.0 : kSmallScale);
        return paths;
    }

    // The glow's pen follows the big digits' segments, for the small digits and dots too.
    qreal glowThickness() const { return unit_ * kDigitWidth * kSegmentThickness; }

  private:
    qreal baseline() const { return top_ + unit_; }
    qreal dotSize() const { return unit_ * kDigitWidth * kSegmentThickness; }

    // Separators go dark with the digits so an empty deck shows no time at all.
    bool anyShown() const {
        return std::any_of(digits_.begin(), digits_.end(),
                           [](int value) { return segmentMask(value) != 0; });
    }

    // Where each piece starts: the colon before the seconds, the point before the
    // milliseconds; a gap between the digits of one field.
    void placePieces() {
        qreal x = left_;
        for (int index = first_; index < kDigitCount; ++index) {
            if (index == kFirstSecond) {
                lefts_[kColon] = x;
                x += unit_ * kColonWidth;
            }
            if (index == kFirstMillisecond) {
                lefts_[kPoint] = x;
                x += unit_ * kDotWidth;
            }
            const qreal scale = index < kFirstMillisecond ? 1.0 : kSmallScale;
            lefts_[static_cast<std::size_t>(index)] = x;
            x += unit_ * kDigitWidth * scale;
            const bool lastOfField = index == kFirstSecond - 1 || index == kFirstMillisecond - 1 ||
                                     index == kDigitCount - 1;
            if (!lastOfField) x += unit_ * kDigitGap * scale;
        }
    }

    void addDigit(SegmentPaths& paths, qreal x, int index, qreal scale) const {
        const qreal width = unit_ * kDigitWidth * scale;
        const qreal height = unit_ * scale;
        addSegments(paths, QRectF(x, baseline() - height, width, height), digits_[index]);
    }

    void addColon(SegmentPaths& paths, qreal x) const {
        const qreal centre = x + unit_ * kColonWidth / 2;
        addDot(paths, {centre, top_ + unit_ * 0.3}, dotSize(), anyShown());
        addDot(paths, {centre, top_ + unit_ * 0.7}, dotSize(), anyShown());
    }

    void addPoint(SegmentPaths& paths, qreal x) const {
        const QPointF centre(x + unit_ * kDotWidth / 2, baseline() - dotSize() / 2);
        addDot(paths, centre, dotSize(), anyShown());
    }

    const std::array<int, kDigitCount>& digits_;
    int first_; // the first digit drawn: the minutes' hundreds only while they show
    qreal unit_ = 0;
    qreal top_ = 0;
    qreal left_ = 0;
    std::array<qreal, kPieces> lefts_{};
};

} // namespace

DigitDisplay::DigitDisplay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize DigitDisplay::sizeHint() const {
    return {190, 44};
}

QSize DigitDisplay::minimumSizeHint() const {
    return {96, 24};
}

void DigitDisplay::setDigits(const Digits& digits) {
    if (digits == digits_) return;
    digits_ = digits;
    update();
}

void DigitDisplay::setColour(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

void DigitDisplay::setRemaining(bool remaining) {
    if (remaining == remaining_) return;
    remaining_ = remaining;
    update();
}

QColor DigitDisplay::litColour() const {
    return remaining_ ? kRemaining : colour_;
}

void DigitDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPanel(painter);
    paintReadout(painter);
}

// The rounded panel is the same on every heartbeat: drawn once per size, then blitted.
void DigitDisplay::paintPanel(QPainter& painter) const {
    const qreal ratio = devicePixelRatioF();
    if (panelCache_.size() != size() * ratio || panelCache_.devicePixelRatio() != ratio) {
        panelCache_ = QPixmap(size() * ratio);
        panelCache_.setDevicePixelRatio(ratio);
        panelCache_.fill(palette().window().color());
        QPainter panel(&panelCache_);
        panel.setRenderHint(QPainter::Antialiasing);
        const qreal radius = std::min(height() * 0.16, 6.0);
        panel.setPen(QPen(kPanelEdge, 1));
        panel.setBrush(kPanel);
        panel.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    painter.drawPixmap(0, 0, panelCache_);
}

// The antialiased glow stroke is by far the dearest part of the paint, and the playing deck's
// readout repaints every heartbeat while only a digit or two changes. So each piece is drawn once
// into its own transparent pixmap, at the same fractional position as on the widget, and
// blitted from then on. The pieces never overlap, so the result matches drawing them directly
// to within 8-bit rounding (at most 2 of 255 in a channel).
void DigitDisplay::paintReadout(QPainter& painter) const {
    const ReadoutLayout layout(digits_, size());
    if (layout.unit() <= 0) return;
    const QColor lit = litColour();
    const qreal ratio = devicePixelRatioF();
    const bool hundreds = layout.firstPiece() == 0; // every piece moves when they come or go
    if (lit != cachedColour_ || size() != cachedSize_ || ratio != cachedRatio_ ||
        hundreds != cachedHundreds_) {
        pieceCache_.clear();
        cachedColour_ = lit;
        cachedSize_ = size();
        cachedRatio_ = ratio;
        cachedHundreds_ = hundreds;
    }
    QColor unlit = lit;
    unlit.setAlpha(20);
    QColor glow = lit;
    glow.setAlpha(45);
    const QPen glowPen(glow, layout.glowThickness() * 0.5, Qt::SolidLine, Qt::RoundCap,
                       Qt::RoundJoin);
    QTransform slant;
    slant.translate(0, layout.middle());
    slant.shear(-kSlant, 0);
    slant.translate(0, -layout.middle());

    for (int index = layout.firstPiece(); index < ReadoutLayout::kPieces; ++index) {
        const auto key = std::make_pair(index, layout.state(index));
        auto found = pieceCache_.find(key);
        if (found == pieceCache_.end()) {
            const SegmentPaths paths = layout.paths(index);
            const QRectF bounds = slant.map(paths.lit.united(paths.unlit)).boundingRect();
            const QRect area = bounds.toAlignedRect().adjusted(-4, -4, 4, 4);
            QPixmap pixmap(area.size() * ratio);
            pixmap.setDevicePixelRatio(ratio);
            pixmap.fill(Qt::transparent);
            QPainter drawn(&pixmap);
            drawn.setRenderHint(QPainter::Antialiasing);
            drawn.translate(-area.topLeft());
            drawn.setTransform(slant, true);
            drawn.fillPath(paths.unlit, unlit);
            drawn.strokePath(paths.lit, glowPen);
            drawn.fillPath(paths.lit, lit);
            drawn.end();
            found = pieceCache_.emplace(key, CachedPiece{pixmap, area.topLeft()}).first;
        }
        painter.drawPixmap(found->second.origin, found->second.pixmap);
    }
}

void DigitDisplay::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit clicked();
}

} // namespace corvala::ui
