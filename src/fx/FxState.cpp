/*
 * Gives FxState its built-in presets and tells whether any effect switch or the equaliser of a
 * deck is on.
 */
#include "fx/FxState.h"

#include "fx/EqPresets.h"

namespace corvala::fx {

FxState::FxState() : presets(builtInPresets()) {}

bool anyEffectOn(const DeckFx& fx) {
    return fx.falseOn || fx.doorOn || fx.rotateOn || fx.cutHighOn || fx.cutLowOn || fx.flangerOn ||
           fx.reverbOn || fx.echoOn || fx.chorusOn || fx.eqOn;
}

} // namespace corvala::fx
