/*
 * Sets a deck's max volume from its trim knob, whether the knob was moved by hand, placed from the
 * track's measured peak, or sent to the top. Each change updates the readout, the deck and monitor
 * volumes and the display. Normalise keeps the knob's place while it is off.
 */
#include "mixer/Trim.h"

#include "mixer/DeckVolume.h"
#include "mixer/MixerContext.h"
#include "mixer/MonitorVolume.h"
#include "mixer/Slider.h"

#include <string>

namespace corvala::mixer {

namespace {

// The trim follows its knob; the readout and the volumes follow the trim.
void applyTrim(MixerContext& context, deck::DeckState& deck) {
    const Slider& trim = context.mixer.deck(deck.id.number).trim;
    // A knob at the top (offset 0) gives a max volume of 1; at the bottom it gives 0.
    deck.volumeMax = static_cast<float>(trim.level());
    context.mixer.readout = "Max Vol: " + std::to_string(trim.percent()) + " %";
    applyDeckVolume(context, deck);
    applyMonitorVolume(context, deck);
    context.refresh();
}

void trimToTop(MixerContext& context, deck::DeckState& deck) {
    context.mixer.deck(deck.id.number).trim.offset = 0;
    applyTrim(context, deck);
}

} // namespace

int trimTopForPeak(int peakLevel, int travel) {
    int top = 0;
    // With a travel of 100, a peak of 32768 gives 100 - roundEven(50) = 50, which is half volume.
    // A peak of 21384 gives 100 - 75 = 25. Any peak up to 9999 stays at 0, the top.
    if (peakLevel > 9999)
        top = travel - roundEven(travel - (peakLevel - 10000) / 22768.0 * (travel / 2.0));
    // An offset past the travel falls back to the top instead of leaving the track.
    return top > travel ? 0 : top;
}

void trimFromPeak(MixerContext& context, deck::DeckState& deck) {
    auto& mixer = context.mixer.deck(deck.id.number);
    mixer.trim.offset = trimTopForPeak(mixer.peakLevel, mixer.trim.travel());
    applyTrim(context, deck);
}

void trimMoved(MixerContext& context, deck::DeckState& deck) {
    applyTrim(context, deck);
}

void toggleNormalise(MixerContext& context, deck::DeckState& deck) {
    auto& mixer = context.mixer.deck(deck.id.number);
    if (mixer.normaliseOn) {
        // The knob's place is saved, so turning normalise on again restores it rather than taking
        // a fresh peak.
        mixer.savedTrimTop = mixer.trim.offset;
        mixer.normaliseOn = false;
        trimToTop(context, deck);
    } else {
        mixer.normaliseOn = true;
        mixer.trim.offset = mixer.savedTrimTop;
        applyTrim(context, deck);
    }
}

void applyScannedPeak(MixerContext& context, deck::DeckState& deck) {
    if (context.mixer.deck(deck.id.number).normaliseOn)
        trimFromPeak(context, deck);
    else
        trimToTop(context, deck);
}

void setWaveformDisplay(MixerContext& context, bool shown) {
    for (deck::DeckState& deck : context.decks) {
        auto& mixer = context.mixer.deck(deck.id.number);
        mixer.normaliseOn = shown;
        if (!shown) {
            mixer.peakLevel = 0;
            trimToTop(context, deck);
        }
    }
}

} // namespace corvala::mixer
