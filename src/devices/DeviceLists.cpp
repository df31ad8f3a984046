/*
 * Builds the device lists for output, monitor and input from what the audio engine reports, and
 * derives their captions and short labels. Each list pairs the names with the engine's numbers.
 * The output list puts the entry named "Default" last, and the input list marks the input that is
 * switched on.
 */
#include "devices/DeviceLists.h"

#include "audio/AudioEngine.h"

namespace corvala::devices {

namespace {
constexpr const char* kDefaultName = "Default";
constexpr std::size_t kShortLabelLimit = 11;
} // namespace

DeviceList outputList(const audio::AudioEngine& engine) {
    DeviceList list;
    int defaultNumber = audio::kDefaultDevice;
    // Counts up from 0 until deviceInfo() yields nothing, so the engine's numbering is kept.
    for (int device = 0; auto info = engine.deviceInfo(device); ++device) {
        // The engine's own "Default" entry is kept out of order and always ends the list; without
        // one the last entry maps to audio::kDefaultDevice.
        if (info->name == kDefaultName) {
            defaultNumber = device;
            continue;
        }
        list.names.push_back(info->name);
        list.numbers.push_back(device);
    }
    list.names.push_back(kDefaultName);
    list.numbers.push_back(defaultNumber);
    return list;
}

DeviceList inputList(const audio::AudioEngine& engine) {
    DeviceList list;
    for (int input = 0; auto name = engine.recordInputName(input); ++input) {
        list.names.push_back(*name);
        list.numbers.push_back(input);
        // When several inputs are on, the last of them is selected.
        if (!(engine.recordInput(input) & audio::kInputOff)) list.selected = input;
    }
    // With every input off the microphone still needs one to switch on: the first.
    list.select(list.selected < 0 && list.size() > 0 ? 0 : list.selected);
    return list;
}

std::string listCaption(const DeviceList& list, const std::string& placeholder) {
    return list.text.empty() ? placeholder : list.text;
}

std::string shortLabel(const DeviceList& list, const std::string& fallback) {
    // Names of 11 characters or more fall back; a 12-letter output name shows "out dev".
    if (list.text.empty() || list.text.size() >= kShortLabelLimit) return fallback;
    return list.text;
}

std::string outputCaption(const DeviceState& state) {
    return listCaption(state.outputs, "Output Devices");
}
std::string monitorCaption(const DeviceState& state) {
    return listCaption(state.monitors, "Monitor Devices");
}
std::string inputCaption(const DeviceState& state) {
    return listCaption(state.inputs, "Input Devices");
}
std::string outputLabel(const DeviceState& state) {
    return shortLabel(state.outputs, "out dev");
}
std::string monitorLabel(const DeviceState& state) {
    return shortLabel(state.monitors, "mon dev");
}
std::string inputLabel(const DeviceState& state) {
    return shortLabel(state.inputs, "in dev");
}

} // namespace corvala::devices
