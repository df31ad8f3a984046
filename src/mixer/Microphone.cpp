#include "mixer/Microphone.h"

#include "audio/AudioEngine.h"
#include "mixer/MixerContext.h"

#include <cmath>
#include <string>

namespace corvala::mixer {

namespace {
constexpr float kKeepLevel = -1.0f;

// The input mixes into the device that is current: the output, never the monitor.
void initialiseInputs(MixerContext& context) {
    context.engine.setDevice(context.outputDevice);
    context.engine.recordInit(audio::kDefaultDevice); // already done is fine
}

void showInputLevel(MixerContext& context) {
    float level = 0;
    if (context.engine.recordInput(context.inputIndex, &level) < 0 || level < 0) level = 0;
    Slider& knob = context.mixer.mic;
    knob.offset = static_cast<int>(std::lround((1.0 - level) * knob.travel()));
}
} // namespace

void setMicLevel(MixerContext& context) {
    initialiseInputs(context);
    const Slider& knob = context.mixer.mic;
    // A muted input keeps the level set meanwhile, so "in" brings the voice back at the knob's
    // level instead of at silence.
    const std::uint32_t state = context.mixer.micMuted ? audio::kInputOff : audio::kInputOn;
    context.engine.recordSetInput(context.inputIndex, state, static_cast<float>(knob.level()));
    context.mixer.readout = std::to_string(knob.percent());
    context.refresh();
}

void toggleMicMute(MixerContext& context) {
    context.mixer.micMuted = !context.mixer.micMuted;
    switchInputs(context);
    context.refresh();
}

void switchInputs(MixerContext& context) {
    initialiseInputs(context);
    auto& engine = context.engine;
    for (int input = 0; engine.recordSetInput(input, audio::kInputOff, kKeepLevel); ++input) {
    }
    const std::uint32_t chosen = context.mixer.micMuted ? audio::kInputOff : audio::kInputOn;
    engine.recordSetInput(context.inputIndex, chosen, kKeepLevel);
    showInputLevel(context);
}

} // namespace corvala::mixer
