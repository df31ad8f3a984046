#pragma once
// Filling the device lists from the engine, and the texts that show a list's choice. The
// command line's device listing uses the same lists, so its numbers are the rows on screen.

#include "devices/DeviceState.h"

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::devices {

// "No sound", then the sound cards, then "Default" (the system default) last.
DeviceList outputList(const audio::AudioEngine& engine);
// The recording device's inputs; the engine's recording side must be initialised.
DeviceList inputList(const audio::AudioEngine& engine);

// The list's box: the chosen row's text, or `placeholder` when it has none.
std::string listCaption(const DeviceList& list, const std::string& placeholder);
// The short label beside the mixer: the text when shorter than 11 characters, else `fallback`.
std::string shortLabel(const DeviceList& list, const std::string& fallback);

std::string outputCaption(const DeviceState& state);  // "Output Devices"
std::string monitorCaption(const DeviceState& state); // "Monitor Devices"
std::string inputCaption(const DeviceState& state);   // "Input Devices"
std::string outputLabel(const DeviceState& state);    // "out dev"
std::string monitorLabel(const DeviceState& state);   // "mon dev"
std::string inputLabel(const DeviceState& state);     // "in dev"

} // namespace corvala::devices
