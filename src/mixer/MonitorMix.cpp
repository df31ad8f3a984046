/*
 * Drives the pre-listen output on a second device. Switching it off saves each deck's monitor
 * knob, pushes the knob to the bottom and frees every monitor twin. Switching it on restores the
 * knobs or puts them at the top, opens twins for the decks that have a channel, and sets the
 * monitor device's volume. It then reapplies each deck's monitor volume. A monitorDevice of 0
 * means none was chosen and only yields a warning.
 */
#include "mixer/MonitorMix.h"

#include "audio/AudioEngine.h"
#include "mixer/DeckVolume.h"
#include "mixer/MixerContext.h"
#include "mixer/MonitorVolume.h"

namespace corvala::mixer {

namespace {
void applyBoth(MixerContext& context) {
    for (deck::DeckState& deck : context.decks)
        applyMonitorVolume(context, deck);
}

void setMonitorDeviceVolume(MixerContext& context) {
    auto& engine = context.engine;
    // The engine switches to the monitor device just to set its volume, then back to the output.
    // If switching fails, nothing is changed.
    if (!context.monitorOn || !engine.setDevice(context.monitorDevice)) return;
    engine.setVolume(static_cast<float>(context.mixer.masterMonitor.level()));
    engine.setDevice(context.outputDevice);
}
} // namespace

std::string noMonitorWarning() {
    return "There are no device selected for monitoring.\r\nClick on device to select one.\r\n"
           "NB: For monitoring you need a second sound-card.";
}

void toggleMonitorOutput(MixerContext& context) {
    // No device is chosen, so the monitor state is left untouched.
    if (context.monitorDevice == 0) {
        context.warn(noMonitorWarning());
        return;
    }
    if (context.monitorOn)
        switchMonitorOff(context);
    else
        switchMonitorOn(context, false);
    context.refresh();
}

void switchMonitorOff(MixerContext& context) {
    for (DeckMixer& strip : context.mixer.decks) {
        // The offset is saved before it is pushed to the bottom; reversing the order would save
        // the bottom position.
        strip.savedMonitorTop = strip.monitor.offset;
        strip.monitor.offset = strip.monitor.travel();
    }
    for (deck::DeckState& deck : context.decks)
        deck.streams.freeMonitor();
    context.monitorOn = false;
}

void switchMonitorOn(MixerContext& context, bool knobsAtTop) {
    context.monitorOn = true;
    for (DeckMixer& strip : context.mixer.decks)
        strip.monitor.offset = knobsAtTop ? 0 : strip.savedMonitorTop;
    for (deck::DeckState& deck : context.decks)
        followDeckOnMonitor(context, deck);
    setMonitorDeviceVolume(context);
    applyBoth(context);
}

void followDeckOnMonitor(MixerContext& context, deck::DeckState& deck) {
    // A twin opens only while the monitor is on, the deck has a main channel and it has no twin
    // yet, so repeated calls never open a second one.
    if (!context.monitorOn || !deck.streams.channel() || deck.streams.monitorChannel()) return;
    // If the twin fails to open, the deck stays without a monitor and monitorOpened is not called.
    if (!deck.streams.openMonitorTwin(context.monitorDevice, context.outputDevice)) return;
    context.engine.setAttribute(deck.streams.monitorChannel(), audio::Attribute::Volume,
                                monitorVolume(context, deck));
    deck::call(context.hooks.monitorOpened, deck);
}

void toggleMonitorFollowsMix(MixerContext& context) {
    // The switch is ignored while the monitor is off, so the flag cannot change then.
    if (!context.monitorOn) return;
    context.mixer.monitorFollowsMix = !context.mixer.monitorFollowsMix;
    applyBoth(context);
    context.refresh();
}

void setMonitorLevel(MixerContext& context, deck::DeckState& deck) {
    const DeckMixer& strip = context.mixer.deck(deck.id.number);
    context.mixer.readout = "Vol Monitor " + std::to_string(deck.id.number) + ": " +
                            std::to_string(strip.monitor.percent()) + " %";
    applyMonitorVolume(context, deck);
    context.refresh();
}

void toggleMonitorMute(MixerContext& context, deck::DeckState& deck) {
    bool& muted = context.mixer.deck(deck.id.number).monitorMuted;
    muted = !muted;
    // applyDeckMute reapplies the deck's main mute state and, when a twin exists, its monitor
    // volume.
    applyDeckMute(context, deck);
    context.refresh();
}

void setMasterMonitorLevel(MixerContext& context) {
    context.mixer.readout = std::to_string(context.mixer.masterMonitor.percent());
    setMonitorDeviceVolume(context);
    context.refresh();
}

} // namespace corvala::mixer
