#pragma once
// Choosing the sound devices: the set-up at start-up from the saved rows, and the output,
// monitor and input lists' handlers. A change of output or monitor device carries the decks'
// streams over to the new card, so the music goes on from where it was. User-interface thread.

#include "devices/DeviceState.h"

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::context {
struct AudioSetup;
struct Settings;
}

namespace corvala::mixer {
struct MixerContext;
}

namespace corvala::devices {

inline constexpr int kDeviceNotSaved = -5;

// Fills the three lists, opens the saved output and monitor devices (a saved device that has
// gone gives way to the default, with a word to the user), and places the master and
// microphone knobs. Runs once at start-up, before any stream is opened.
void setUpDevices(mixer::MixerContext& context, DeviceState& state);

// The output list's handler: the output moves to the device of `row` at once.
void selectOutput(mixer::MixerContext& context, DeviceState& state, int row);
// The monitor list's handler: only remembers the row; applyMonitor makes it so.
void selectMonitor(mixer::MixerContext& context, DeviceState& state, int row);
// The monitor panel's apply button: no monitor (row 0) or the chosen monitor device.
void applyMonitor(mixer::MixerContext& context, DeviceState& state);
// The input list's handler: the microphone uses that input from now on.
void selectInput(mixer::MixerContext& context, DeviceState& state, int row);

// The engine takes the set-up (buffer, card rate) for the devices it opens from now on.
void configureDevices(audio::AudioEngine& engine, const context::AudioSetup& setup);
// A new set-up (device buffer, card rate): kept at once, and the output (and a monitor card of
// its own) open again with it; the music goes on from where it was.
void chooseAudioSetup(mixer::MixerContext& context, const context::AudioSetup& setup);

// The rows the settings file keeps.
void collectDeviceSettings(const DeviceState& state, context::Settings& settings);

} // namespace corvala::devices
