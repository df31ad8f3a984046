#pragma once
// A deck's level meter (88 x 34): two ten-segment bars, left and right, each with a white
// needle, painted from the deck's MeterState.

#include "wave/view/MeterDisplay.h"

namespace corvala::wave::view {

struct MeterLook {
    int left = 0, right = 0; // lit segments
    bool hidden = false, gradient = false;
    bool operator==(const MeterLook&) const = default;
};

class LevelMeterView : public LookDisplay<MeterLook> {
  public:
    LevelMeterView(program::Program& program, int deckNumber, QWidget* parent = nullptr);

  private:
    MeterLook look() const override;
    void paintLook(QPainter& painter, const MeterLook& shown) const override;
    void toggle() override;
    void paintMeter(QPainter& painter, int segments, bool rightMeter) const;
};

} // namespace corvala::wave::view
