#pragma once
// The "FX + Equalizer" / "Device + Jingle" label: it swaps the decks' effect panels and the
// device and jingle row. Its caption names what a press brings up.

#include "ui/ClickLabel.h"

#include <functional>

namespace corvala::devices {

class PanelSwap : public ui::ClickLabel {
  public:
    // `devicesAndJingles`: the row shown while the effects are not; `showEffects` opens or
    // closes both decks' effect panels.
    PanelSwap(QWidget* devicesAndJingles, std::function<void(bool)> showEffects,
              QWidget* parent = nullptr);
    bool effectsShown() const { return effectsShown_; }
    void swap();

  private:
    void showCaption();

    QWidget* devicesAndJingles_;
    std::function<void(bool)> showEffects_;
    bool effectsShown_ = false;
};

} // namespace corvala::devices
