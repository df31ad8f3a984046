#include "wave/view/SpectrumView.h"

#include "wave/DeckWave.h"

#include <QPainter>

#include <algorithm>

namespace corvala::wave::view {

namespace {
// A band is a bar and a one-pixel gap; in a narrow deck the bars grow thinner, down to this.
constexpr int kNarrowestStep = 6;
constexpr int kWidestStep = 8;

QColor colourOf(BandColour colour) {
    switch (colour) {
    case BandColour::Low:
        return QColor(151, 178, 118);
    case BandColour::Mid:
        return QColor(221, 214, 23);
    case BandColour::High:
        return QColor(234, 67, 22);
    }
    return Qt::black;
}
} // namespace

SpectrumView::SpectrumView(program::Program& program, int deckNumber, QWidget* parent)
    : LookDisplay(program, deckNumber, QSize(122, kSpectrumHeight), "PaintBoxspect",
                  "Click hide/show /spectrum/peaks", parent) {
    setMinimumWidth(kSpectrumBands * kNarrowestStep + 2);
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    refresh();
}

SpectrumLook SpectrumView::look() const {
    const SpectrumState& s = wave().spectrum;
    return {s.rows, s.peakY, s.peakColours, s.showPeaks, s.hidden, gradient()};
}

void SpectrumView::toggle() {
    toggleSpectrum(wave().spectrum);
}

void SpectrumView::paintBand(QPainter& painter, const SpectrumLook& shown, int band) const {
    const auto i = static_cast<std::size_t>(band);
    const int step = std::clamp(width() / kSpectrumBands, kNarrowestStep, kWidestStep);
    const int x = band * step;
    // The mark goes first: a bar that reaches it covers it, as the bar is the newer news.
    if (shown.showPeaks)
        painter.fillRect(x, shown.peakY[i], step - 1, 1, colourOf(shown.peakColours[i]));
    for (int k = 0; k < shown.rows[i]; ++k)
        painter.fillRect(x, kSpectrumHeight - 1 - k, step - 1, 1, colourOf(rowColour(k + 1)));
}

void SpectrumView::paintLook(QPainter& painter, const SpectrumLook& shown) const {
    if (shown.hidden) return;
    for (int band = 0; band < kSpectrumBands; ++band)
        paintBand(painter, shown, band);
}

} // namespace corvala::wave::view
