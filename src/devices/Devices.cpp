/*
 * Sets up and changes the sound devices. It fills the output, monitor and input lists from the
 * engine, picks their rows from the saved settings, and opens the cards. When the output or
 * monitor card changes, the playing streams or the decks' monitor twins are moved onto the new
 * card. The rows live in DeviceState, while the engine's numbers (outputDevice, monitorDevice,
 * inputIndex, monitorDeviceReady) live in the mixer context. The engine acts on whichever device
 * setDevice last made current, so the steps that change devices put the output back as current
 * when they finish. setUpDevices runs once; the select and apply handlers and chooseAudioSetup
 * follow user actions.
 */
#include "devices/Devices.h"

#include "audio/AudioEngine.h"
#include "devices/DeviceLists.h"
#include "mixer/Microphone.h"
#include "mixer/MixerContext.h"
#include "mixer/MonitorMix.h"
#include "mixer/MonitorVolume.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvala::devices {

namespace {

const char* const kOutputFailed =
    "Audio driver for output do not load... Try to load it in output panel...";
// Used only by setUpDevices; applyMonitor warns with kMonitorFailed instead.
const char* const kMonitorFailedAtStart =
    "Audio driver for monitor do not load... Try to load it in monitor panel...";
const char* const kMonitorFailed = "Audio driver for monitor do not load...";
const char* const kOutputNote = "Output will be ready for next songs...";
// Set as the notice when the monitor row's text equals the output row's text; DevicePanel turns
// the line breaks into spaces.
const char* const kSameCard = "If you use the same driver that main output,\r\n"
                              "your mix gonna be merged with sound of monitor\r\n"
                              "For real monitoring you need a second sound card...";
// Given to context.inform by chooseRows when the saved output row is past the end of the new list.
const char* const kOutputGone =
    "The output device chosen last time is not there any more: the default output plays.";
const char* const kMonitorGone =
    "The monitor device chosen last time is not there any more: monitoring is off.";
// At start-up, the events are processed and then this wait runs after the saved output opens,
// before the monitor is opened.
constexpr int kSettleMs = 300;
// A list this short holds at most one card. The output then takes row 1 and no monitor is opened
// at start-up.
constexpr int kOneCardRows = 3; // "No sound", one card, "Default"

// Opens `number` as an output (an already open one, as the monitor card may be, will do) and
// makes it current.
bool openDevice(mixer::MixerContext& context, int number) {
    // The configuration must be set before init, because a device takes it when it opens.
    auto& engine = context.engine;
    configureDevices(engine, context.audioSetup);
    // An Already error means the device is open already, for example as the monitor card, so it
    // counts as a success.
    if (!engine.init(number, audio::AudioEngine::kSampleRate, audio::kDeviceLatency) &&
        engine.lastError() != audio::EngineError::Already)
        return false;
    return engine.setDevice(number);
}

// free acts on the current device, so the device must be made current first; if setDevice fails,
// nothing is freed.
void freeDevice(mixer::MixerContext& context, int number) {
    if (context.engine.setDevice(number)) context.engine.free();
}

// The offset counts down from the top, so volume 1.0 gives offset 0. With travel 200 and volume
// 0.25, lround(0.75 * 200) gives 150. A negative reading puts the knob at full travel, as for
// zero.
void placeMasterKnob(mixer::MixerContext& context) {
    context.engine.setDevice(context.outputDevice);
    const float volume = context.engine.volume();
    mixer::Slider& knob = context.mixer.master;
    knob.offset =
        volume < 0 ? knob.travel() : static_cast<int>(std::lround((1.0 - volume) * knob.travel()));
}

// listFilling makes the row handlers ignore changes while the lists are replaced; setUpDevices
// clears it. recordInit comes first because inputList needs the recording side. The monitor list
// is a copy of the output list, so a row number means the same card in both.
void fillLists(mixer::MixerContext& context, DeviceState& state) {
    state.listFilling = true;
    context.engine.recordInit(audio::kDefaultDevice); // already done is fine
    state.inputs = inputList(context.engine);
    // No chosen input gives number() -1, which is clamped to input 0.
    context.inputIndex = std::max(state.inputs.number(), 0);
    state.outputs = outputList(context.engine);
    state.monitors = state.outputs;
}

// The rows shown before any device is opened again; a saved row that has gone is said so.
void chooseRows(mixer::MixerContext& context, DeviceState& state) {
    const context::Settings& saved = context.settings;
    // The monitor starts on row 0; a saved monitor row only replaces it further down.
    state.monitors.select(0);
    // With one card or nothing saved, the output takes row 1. With one card, the monitor box shows
    // "No Sound" in place of row 0's text.
    if (state.outputs.size() <= kOneCardRows || saved.outputDeviceIndex == kDeviceNotSaved) {
        state.outputs.select(1);
        if (state.outputs.size() <= kOneCardRows) state.monitors.text = "No Sound";
        return;
    }
    if (state.outputs.has(saved.outputDeviceIndex)) {
        state.outputs.select(saved.outputDeviceIndex);
    } else {
        // A saved row that has gone falls back to the last row, "Default".
        state.outputs.select(state.outputs.size() - 1);
        context.inform(kOutputGone);
    }
    // A saved monitor row of 0 or less that is not in the list is kept quietly at row 0; only a
    // lost row above 0 is reported.
    if (state.monitors.has(saved.monitorDeviceIndex))
        state.monitors.select(saved.monitorDeviceIndex);
    else if (saved.monitorDeviceIndex > 0)
        context.inform(kMonitorGone);
}

// The output moves to `number`, and every stream playing on the old one with it. The old
// device stays open when it is also the monitor's.
bool moveOutput(mixer::MixerContext& context, int number) {
    // When the move fails, the old device is made current again and outputDevice is not changed.
    const int old = context.outputDevice;
    if (number == old) return true;
    if (!openDevice(context, number)) {
        context.engine.setDevice(old);
        return false;
    }
    // The streams are moved before the old device may be freed.
    context.engine.moveChannels(old, number);
    // The old card stays open only while it is the ready monitor device.
    if (!(context.mixer.monitorDeviceReady && context.monitorDevice == old))
        freeDevice(context, old);
    context.outputDevice = number;
    context.engine.setDevice(number);
    // The new device takes the volume from the master slider's level.
    context.engine.setVolume(static_cast<float>(context.mixer.master.level()));
    mixer::switchInputs(context); // the microphone mixes into the new output
    return true;
}

void openSavedOutput(mixer::MixerContext& context, DeviceState& state) {
    if (moveOutput(context, state.outputs.number())) return;
    context.warn(kOutputFailed);
    // Rather the default output than none: the program must still be heard.
    state.outputs.select(state.outputs.size() - 1);
    // The result of this second try is not checked.
    moveOutput(context, state.outputs.number());
}

void closeMonitorDevice(mixer::MixerContext& context) {
    const int monitor = context.monitorDevice;
    // Monitor 0 means there is no monitor card, and a card shared with the output must stay open.
    if (monitor != 0 && monitor != context.outputDevice) freeDevice(context, monitor);
    context.engine.setDevice(context.outputDevice);
    context.monitorDevice = 0;
    context.mixer.monitorDeviceReady = false;
}

void monitorOff(mixer::MixerContext& context) {
    // Monitoring is switched off in the mixer before its card is closed.
    mixer::switchMonitorOff(context);
    closeMonitorDevice(context);
}

// The monitor on `number`: the decks' twins follow it there.
bool moveMonitor(mixer::MixerContext& context, int number) {
    // A failed open turns monitoring off altogether; the old monitor card is not kept.
    if (!openDevice(context, number)) {
        monitorOff(context);
        return false;
    }
    // The twins are moved onto the new card before the old card is freed.
    for (deck::DeckState& deck : context.decks)
        if (audio::Handle twin = deck.streams.monitorChannel())
            context.engine.setChannelDevice(twin, number);
    const int old = context.monitorDevice;
    // The old card is freed only if it was ready, is not the new card, and is not the output.
    if (context.mixer.monitorDeviceReady && old != number && old != context.outputDevice)
        freeDevice(context, old);
    context.engine.setDevice(context.outputDevice);
    context.monitorDevice = number;
    context.mixer.monitorDeviceReady = true;
    // When monitoring is already on, each deck's monitor volume and the master monitor level are
    // set again for the new card; otherwise monitoring is switched on.
    if (context.monitorOn) {
        for (deck::DeckState& deck : context.decks)
            mixer::applyMonitorVolume(context, deck);
        mixer::setMasterMonitorLevel(context);
    } else {
        mixer::switchMonitorOn(context, true);
    }
    return true;
}

} // namespace

void setUpDevices(mixer::MixerContext& context, DeviceState& state) {
    // The knob is placed from the output's volume before the lists are filled.
    placeMasterKnob(context);
    fillLists(context, state);
    chooseRows(context, state);
    // Monitoring starts off, and every deck's monitor knob is set to the end of its travel.
    context.monitorOn = context.mixer.monitorDeviceReady = false;
    for (mixer::DeckMixer& strip : context.mixer.decks)
        strip.monitor.offset = strip.monitor.travel();
    state.listFilling = false;
    // With no saved output nothing is opened here, and the engine's current output stays.
    if (context.settings.outputDeviceIndex != kDeviceNotSaved) {
        openSavedOutput(context, state);
        context.clock.processEvents();
        context.clock.wait(kSettleMs);
    }
    // Short-circuit: moveMonitor is called only with more than one card and a monitor row above 0.
    if (state.outputs.size() > kOneCardRows && state.monitors.selected > 0 &&
        !moveMonitor(context, state.monitors.number()))
        context.warn(kMonitorFailedAtStart);
    mixer::switchInputs(context);
}

void selectOutput(mixer::MixerContext& context, DeviceState& state, int row) {
    // Ignored while a list is being filled, when the list has one row or none, or for a row
    // outside it.
    if (state.listFilling || state.outputs.size() <= 1 || !state.outputs.has(row)) return;
    const int previous = state.outputs.selected;
    state.outputs.select(row);
    state.notice = kOutputNote;
    // The heartbeat is stopped while the card changes and started again afterwards.
    context.heartbeat.stop();
    context.waveRedrawPending = true;
    if (!moveOutput(context, state.outputs.number())) {
        context.warn(kOutputFailed);
        // On failure the previous row and its text come back, so the list shows the output that is
        // really playing.
        state.outputs.select(previous);
    }
    // The knob is read again from whichever output is now current.
    placeMasterKnob(context);
    context.heartbeat.enableWatchdogUnlessHeld();
    context.refresh();
}

void selectMonitor(mixer::MixerContext& context, DeviceState& state, int row) {
    if (state.listFilling || !state.monitors.has(row)) return;
    state.monitors.select(row);
    // Only the row texts are compared, not the device numbers.
    if (state.monitors.text == state.outputs.text) state.notice = kSameCard;
    context.refresh();
}

void applyMonitor(mixer::MixerContext& context, DeviceState& state) {
    state.openPanel = ListPanel::None;
    // Row 0 ("No sound"), or no row at all, turns monitoring off.
    if (state.monitors.selected <= 0) {
        monitorOff(context);
    } else {
        context.heartbeat.stop();
        context.waveRedrawPending = true;
        if (!moveMonitor(context, state.monitors.number())) context.warn(kMonitorFailed);
        context.heartbeat.enableWatchdogUnlessHeld();
    }
    // An empty text, as select leaves it for a row outside the list, shows "No Sound".
    if (state.monitors.text.empty()) state.monitors.text = "No Sound";
    context.refresh();
}

void selectInput(mixer::MixerContext& context, DeviceState& state, int row) {
    if (state.listFilling || state.inputs.size() <= 1 || !state.inputs.has(row)) return;
    state.inputs.select(row);
    context.inputIndex = state.inputs.number();
    mixer::switchInputs(context);
    context.refresh();
}

// A device takes its configuration when it opens: set first, then open.
void configureDevices(audio::AudioEngine& engine, const context::AudioSetup& setup) {
    // FloatDsp is always set to 1; the buffer and the rate come from the set-up.
    engine.setConfig(audio::ConfigOption::FloatDsp, 1);
    engine.setConfig(audio::ConfigOption::DeviceBuffer, setup.bufferFrames);
    engine.setConfig(audio::ConfigOption::OutputRate, setup.outputRate);
}

void chooseAudioSetup(mixer::MixerContext& context, const context::AudioSetup& setup) {
    auto& engine = context.engine;
    // If the engine refuses either value, nothing is kept, written or reopened.
    if (!engine.setConfig(audio::ConfigOption::DeviceBuffer, setup.bufferFrames) ||
        !engine.setConfig(audio::ConfigOption::OutputRate, setup.outputRate))
        return;
    context.audioSetup = setup;
    context::writeAudioSetup(context.dataPath(context::kAudioSetupFile), context.audioSetup);
    // The output is reopened, and so is the monitor only when it is ready on a card of its own.
    std::vector<int> open{context.outputDevice};
    if (context.mixer.monitorDeviceReady && context.monitorDevice != context.outputDevice)
        open.push_back(context.monitorDevice);
    for (int device : open)
        if (engine.setDevice(device)) engine.reopen();
    // The output is made current again after the reopening.
    engine.setDevice(context.outputDevice);
    context.refresh();
}

void collectDeviceSettings(const DeviceState& state, context::Settings& settings) {
    // The rows are kept, not the engine numbers; chooseRows reads them back at the next start.
    settings.outputDeviceIndex = state.outputs.selected;
    settings.monitorDeviceIndex = state.monitors.selected;
}

} // namespace corvala::devices
