#pragma once
// A deck's spectrum (122 x 34, as narrow as 92 in a narrow deck): fifteen bars 7 pixels wide every
// 8 pixels (5 every 6 at the narrowest), their rows coloured
// low, mid and high from the bottom, with the falling peak marks while they are switched on,
// painted from the deck's SpectrumState. Clicks cycle bars, blank, bars with peaks, blank.

#include "wave/Spectrum15.h"
#include "wave/view/MeterDisplay.h"

namespace corvala::wave::view {

struct SpectrumLook {
    std::array<int, kSpectrumBands> rows{};
    std::array<int, kSpectrumBands> peakY{};
    std::array<BandColour, kSpectrumBands> peakColours{};
    bool showPeaks = false, hidden = false, gradient = false;
    bool operator==(const SpectrumLook&) const = default;
};

class SpectrumView : public LookDisplay<SpectrumLook> {
  public:
    SpectrumView(program::Program& program, int deckNumber, QWidget* parent = nullptr);

  private:
    SpectrumLook look() const override;
    void paintLook(QPainter& painter, const SpectrumLook& shown) const override;
    void toggle() override;
    void paintBand(QPainter& painter, const SpectrumLook& shown, int band) const;
};

} // namespace corvala::wave::view
