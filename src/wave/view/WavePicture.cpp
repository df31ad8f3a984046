/*
 * Draws the two cached waveform pictures of a deck. drawStripPicture paints an opaque background
 * and then, if the look allows bars, one bar per pixel column from the loudest scanned levels that
 * column covers, then the marker lines and the marker labels. drawOverviewPicture paints the same
 * kind of bars and marker lines over the whole track onto a transparent pixmap. Both build their
 * pixmap at the device pixel ratio, so all painting is in logical pixels. The loudest helper turns
 * a pixel's span of data columns into peak left and right levels, and skips columns the scan has
 * not reached yet.
 */
#include "wave/view/WavePicture.h"

#include "wave/WaveScan.h"
#include "wave/view/WaveColours.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvala::wave {

namespace {

// Overview bars scale a level against this. With mid 40 and a level of 16384, trunc(40 * 16384 /
// 32768) gives 20 rows.
constexpr int kFullScale = 32768;
constexpr int kLabelMinHeight = 30; // below this the labels would cover the bars
// Pixel size of the label font; each label box is this plus 3 pixels high.
constexpr int kLabelPixels = 9;

// Peak levels of one pixel column. any stays false when no scanned column fell in the range, and
// the callers then skip the column.
struct Levels {
    int left = 0, right = 0;
    bool any = false;
};

// The loudest of the data columns [from, to) that the scan has reached. Entries sit at
// indices 1 … entries().
Levels loudest(const WaveScan& scan, int entries, double from, double to) {
    const auto left = scan.levelsLeft();
    const auto right = scan.levelsRight();
    // Bounded both by how far the scan got and by the last index of the level arrays, so a scan
    // still in progress is never read past its end.
    const int last = std::min<int>(entries, int(left.size()) - 1);
    const int first = std::max(0, int(std::floor(from)));
    // ceil(to) - 1 leaves out a column the span only touches at its end, and max(first, …) keeps a
    // span narrower than one column on the column it starts in. From 2.3 to 2.8 gives 2 … 2; from
    // 4 to 6 gives 4 … 5. If first passes last, the loop does not run.
    const int end = std::min(last, std::max(first, int(std::ceil(to)) - 1));
    Levels levels;
    for (int i = first; i <= end; ++i) {
        levels.left = std::max<int>(levels.left, left[std::size_t(i)]);
        levels.right = std::max<int>(levels.right, right[std::size_t(i)]);
        levels.any = true;
    }
    return levels;
}

// The physical size is the logical size times the ratio, rounded, and at least 1 pixel, so a
// widget of zero size still gets a usable pixmap. For example, 300 × 40 at 1.5 gives 450 × 60.
QPixmap blankPixmap(int width, int height, qreal ratio) {
    QPixmap pixmap(std::max(1, qRound(width * ratio)), std::max(1, qRound(height * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// Either a vertical gradient from black to the deck's bottom colour, or a flat fill: black while
// the wave is shown, the deck's plain colour otherwise.
void paintBackground(QPainter& painter, const WaveLook& look, int width, int height) {
    const DeckWaveColours& deck = deckWaveColours(look.deck);
    const QRect all(0, 0, width, height);
    if (look.gradient) {
        QLinearGradient gradient(0, 0, 0, height);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, deck.gradientBottom);
        painter.fillRect(all, gradient);
    } else {
        painter.fillRect(all, look.showWave ? QColor(Qt::black) : deck.plain);
    }
}

// Rows top … bottom inclusive, so 10 … 12 fills 3 rows; when top is past bottom, nothing is drawn.
void fillRows(QPainter& painter, int x, int top, int bottom, const QColor& colour) {
    if (top <= bottom) painter.fillRect(x, top, 1, bottom - top + 1, colour);
}

// The left channel rises above mid and the right one hangs below it. The white tip rows are filled
// after the coloured rows so they lie on top.
void paintBar(QPainter& painter, int x, int mid, const Levels& levels, const QColor& left,
              const QColor& right) {
    const BarRows upper = upperBar(mid, levels.left);
    const BarRows lower = lowerBar(mid, levels.right);
    fillRows(painter, x, upper.colourTop, upper.colourBottom, left);
    fillRows(painter, x, upper.whiteTop, upper.whiteBottom, colours::kTip);
    fillRows(painter, x, lower.colourTop, lower.colourBottom, right);
    fillRows(painter, x, lower.whiteTop, lower.whiteBottom, colours::kTip);
}

// Pixel x reads data columns [first + x·perPixel, first + (x+1)·perPixel). With first 100 and
// perPixel 0.5, x = 3 reads 101.5 … 102, which is column 101. Bars take the deck's colours only
// while it plays.
void paintStripBars(QPainter& painter, const StripPicture& picture) {
    const WaveScan& scan = *picture.look.scan;
    const ColumnMap map = columnMap(picture.geometry, scan.layout().dataColumns);
    const DeckWaveColours& deck = deckWaveColours(picture.look.deck);
    const bool playing = picture.look.playing;
    const QColor& left = playing ? deck.left : colours::kIdleBars;
    const QColor& right = playing ? deck.right : colours::kIdleBars;
    const int mid = picture.height / 2;
    for (int x = 0; x < picture.width; ++x) {
        const double from = map.first + x * map.perPixel;
        const Levels levels = loudest(scan, picture.look.entries, from, from + map.perPixel);
        if (levels.any) paintBar(painter, x, mid, levels, left, right);
    }
}

void markerLine(QPainter& painter, int x, int height, const QColor& colour) {
    painter.fillRect(x, 0, 1, height, colour);
}

// Marker lines in the order they overlap: loop begin, loop end, mix-out, play position.
template <typename XOf>
void paintMarkerLines(QPainter& painter, const WaveLook& look, int height, XOf xOf) {
    const Markers& m = look.markers;
    // A fraction of 0 or below means there is no such marker.
    if (m.loopStart > 0) markerLine(painter, xOf(m.loopStart), height, colours::kLoopStart);
    if (m.loopEnd > 0) markerLine(painter, xOf(m.loopEnd), height, colours::kLoopEnd);
    if (m.mixOut > 0) markerLine(painter, xOf(m.mixOut), height, colours::kMix);
    // The position marker is drawn only while the deck is stopped.
    if (!look.playing && m.position > 0)
        markerLine(painter, xOf(m.position), height, colours::kPosition);
}

void paintLabels(QPainter& painter, const StripPicture& picture) {
    // Below 30 pixels of height no labels are drawn at all.
    if (picture.height < kLabelMinHeight) return;
    QFont font = painter.font();
    font.setPixelSize(kLabelPixels);
    painter.setFont(font);
    const int h = picture.height;
    const Markers& m = picture.look.markers;
    auto xOf = [&](float f) { return xOfFraction(picture.geometry, f); };
    auto label = [&](const std::string& text, int x, int top, Qt::Alignment side,
                     const QColor& colour) {
        // Each box is 200 pixels wide. A right-aligned label ends 2 pixels left of its marker; a
        // left-aligned one starts 2 pixels right of it.
        if (text.empty()) return;
        // Anchored at the marker: a rectangle ending (or starting) two pixels beside it.
        const QRect box = side == Qt::AlignRight ? QRect(x - 2 - 200, top, 200, kLabelPixels + 3)
                                                 : QRect(x + 2, top, 200, kLabelPixels + 3);
        painter.setPen(colour);
        painter.drawText(box, int(side | Qt::AlignVCenter), QString::fromStdString(text));
    };
    // Unlike the loop labels, the mix label has no marker check; it is skipped only when its text
    // is empty.
    label(picture.mixLabel, xOf(m.mixOut), 1, Qt::AlignRight, colours::kMix.lighter(130));
    if (m.loopStart > 0)
        label(picture.loopStartLabel, xOf(m.loopStart), h - kLabelPixels - 4, Qt::AlignLeft,
              colours::kLoopStart);
    // The end's label stands on the top row, so a short loop's two labels never cover each other.
    if (m.loopEnd > 0)
        label(picture.loopEndLabel, xOf(m.loopEnd), 1, Qt::AlignRight, colours::kLoopEnd);
}

void paintOverviewBars(QPainter& painter, const OverviewPicture& picture) {
    const WaveScan& scan = *picture.look.scan;
    const DeckWaveColours& deck = deckWaveColours(picture.look.deck);
    const bool playing = picture.look.playing;
    const QColor& left = playing ? deck.left : colours::kOverviewIdle;
    const QColor& right = playing ? deck.right : colours::kOverviewIdle;
    // Data columns per overview pixel over the whole track; the divisor is at least 1, so a zero
    // width does not divide by zero.
    const double perPixel = double(scan.layout().dataColumns) / std::max(1, picture.width);
    const int mid = picture.height / 2;
    for (int x = 0; x < picture.width - 1; ++x) {
        const Levels levels = loudest(scan, picture.look.entries, x * perPixel, (x + 1) * perPixel);
        if (!levels.any) continue;
        // Heights are truncated toward zero. With mid 20, full scale gives 20 rows up, from mid -
        // 20 to mid, and the right channel starts one row below mid.
        const int up = int(std::trunc(double(mid) * levels.left / kFullScale));
        const int down = int(std::trunc(double(mid) * levels.right / kFullScale));
        fillRows(painter, x, mid - up, mid, left);
        fillRows(painter, x, mid + 1, mid + 1 + down, right);
    }
}

} // namespace

// The background is always painted, so the pixmap is opaque and suits a widget that paints every
// pixel. Without drawBars, only the background is returned.
QPixmap drawStripPicture(const StripPicture& picture) {
    QPixmap pixmap = blankPixmap(picture.width, picture.height, picture.pixelRatio);
    QPainter painter(&pixmap);
    paintBackground(painter, picture.look, picture.width, picture.height);
    if (!picture.look.drawBars) return pixmap;
    paintStripBars(painter, picture);
    paintMarkerLines(painter, picture.look, picture.height,
                     [&](float f) { return xOfFraction(picture.geometry, f); });
    paintLabels(painter, picture);
    return pixmap;
}

// Starts transparent, so whatever lies under the overview shows through; without drawBars the
// pixmap stays empty.
QPixmap drawOverviewPicture(const OverviewPicture& picture) {
    QPixmap pixmap = blankPixmap(picture.width, picture.height, picture.pixelRatio);
    pixmap.fill(Qt::transparent);
    if (!picture.look.drawBars) return pixmap;
    QPainter painter(&pixmap);
    paintOverviewBars(painter, picture);
    paintMarkerLines(painter, picture.look, picture.height,
                     [&](float f) { return overviewX(f, picture.width); });
    return pixmap;
}

} // namespace corvala::wave
