/*
 * Turns the pan knob's offset into a pan value and readout text, sets the value on the deck's main
 * channel, and can return the knob to the centre.
 */
#include "mixer/Pan.h"

#include "audio/AudioEngine.h"
#include "mixer/MixerContext.h"
#include "mixer/Slider.h"

namespace corvala::mixer {

namespace {
std::string number(double value) {
    return std::to_string(roundEven(value));
}
} // namespace

// For a travel of 100 the centre is 50. A knob at 25 gives -0.5 and "Right: 50%". At 52 the ±3
// dead zone gives 0. At 2 it gives -1, and at 98 it gives +1.
PanSetting panFor(int left, int travel) {
    const double l = left;
    const double centre = travel / 2.0;
    // Later rules override earlier ones: the dead zones win over the slopes.
    PanSetting pan{0.0f, "Left: 100% Right: 100%"};
    if (l < centre)
        pan = {float(-(1.0 - l / centre)), "Left: 100% Right: " + number(l / centre * 100) + "%"};
    if (l > centre)
        pan = {float((l - centre) / centre),
               "Left: " + number(100 - (l - centre) / centre * 100) + " Right: 100%"};
    if (centre - 3 < l && l < centre + 3) pan = {0.0f, "Left: 100% Right: 100%"};
    if (l < 3) pan = {-1.0f, "Left: 100% Right: 0%"};
    if (l > travel - 3) pan = {1.0f, "Left: 0% Right: 100%"};
    return pan;
}

void applyPan(MixerContext& context, deck::DeckState& deck) {
    auto& mixer = context.mixer.deck(deck.id.number);
    const PanSetting pan = panFor(mixer.pan.offset, mixer.pan.travel());
    if (const audio::Handle channel = deck.streams.channel())
        context.engine.setAttribute(channel, audio::Attribute::Pan, pan.value);
    mixer.panReadout = pan.readout;
    // The readout goes both to the deck's strip and to the panel's shared readout.
    context.mixer.readout = pan.readout;
}

void centrePan(MixerContext& context, deck::DeckState& deck) {
    auto& pan = context.mixer.deck(deck.id.number).pan;
    // Integer division: a travel of 101 puts the knob at 50, inside the centre dead zone, so the
    // pan is exactly 0.
    pan.offset = (pan.trackLength - pan.knobLength) / 2;
    applyPan(context, deck);
    context.mixer.readoutShown = false;
    context.refresh();
}

} // namespace corvala::mixer
