/*
 * A click label that toggles effectsShown_. It hides the device and jingle row while the effects
 * are shown and passes the new state to showEffects_, then sets the caption that names what the
 * next press brings up. The state starts false, with the row visible.
 */
#include "devices/view/PanelSwap.h"

namespace corvala::devices {

PanelSwap::PanelSwap(QWidget* devicesAndJingles, std::function<void(bool)> showEffects,
                     QWidget* parent)
    : ui::ClickLabel(parent), devicesAndJingles_(devicesAndJingles),
      showEffects_(std::move(showEffects)) {
    setObjectName("lfxdev");
    setCursor(Qt::PointingHandCursor);
    setStyleSheet("QLabel { color: #f0a04a; background: #1d2027; border: 1px solid #2a2e36;"
                  " border-radius: 3px; padding: 1px 6px; font-weight: bold; }");
    onClick = [this] { swap(); };
    showCaption();
}

void PanelSwap::swap() {
    effectsShown_ = !effectsShown_;
    devicesAndJingles_->setVisible(!effectsShown_);
    // An empty function is allowed and skipped.
    if (showEffects_) showEffects_(effectsShown_);
    showCaption();
}

void PanelSwap::showCaption() {
    setText(effectsShown_ ? "Device + Jingle" : "FX + Equalizer");
    setToolTip(effectsShown_ ? "Show the sound devices and the jingle pads again"
                             : "Show both decks' effects and equalizers in their place");
}

} // namespace corvala::devices
