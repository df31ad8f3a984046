/*
 * Turns the gain slider into whole steps from 1 to 6 and keeps the current step in an atomic that
 * the DSP callback reads on every buffer. applyGain first removes any installed stage from the
 * main and monitor channels, then reinstalls them when the gain is on. gainMoved stores the new
 * value before calling applyGain, so any new stage starts at it.
 */
#include "mixer/GainStage.h"

#include "mixer/MixerContext.h"
#include "mixer/Slider.h"

#include <cmath>
#include <string>

namespace corvala::mixer {

namespace {
constexpr int kGainPriority = 1;

void removeStage(audio::AudioEngine& engine, audio::Handle channel, audio::Handle& dsp) {
    // The handle is zeroed even when no removal was attempted, so a later call never removes it
    // twice.
    if (dsp && channel) engine.removeDsp(channel, dsp); // a stale handle fails harmlessly
    dsp = 0;
}
} // namespace

int gainSteps(int left, int travel) {
    // With travel 50, left 0 gives 1, left 20 gives 20/50*5+1 = 3, and left 50 gives 6. A zero
    // travel returns 1 instead of dividing.
    return travel > 0 ? roundEven(double(left) / travel * 5 + 1) : 1;
}

double gainFactor(double g) {
    // g = 6 gives 10^0.3, about 2.0, as the sample multiplier.
    return std::pow(10.0, g / 20.0);
}

audio::DspCallback gainStage(const std::atomic<float>& gainValue) {
    // The factor is computed once per buffer, then applied to frames * channels samples.
    return [&gainValue](float* samples, int frames, int channels) {
        const auto factor =
            static_cast<float>(gainFactor(double(gainValue.load(std::memory_order_relaxed))));
        const int count = frames * channels;
        for (int i = 0; i < count; ++i)
            samples[i] *= factor;
    };
}

void applyGain(MixerContext& context, deck::DeckState& deck) {
    auto& engine = context.engine;
    auto& mixer = context.mixer.deck(deck.id.number);
    const audio::Handle channel = deck.streams.channel();
    const audio::Handle monitor = deck.streams.monitorChannel();
    removeStage(engine, channel, mixer.gainDspMain);
    removeStage(engine, monitor, mixer.gainDspMonitor);
    // When the gain is off, both handles stay 0 after the removals above.
    if (!mixer.gainEnabled) return;
    if (channel)
        mixer.gainDspMain = engine.setDsp(channel, gainStage(mixer.gainValue), kGainPriority);
    // The monitor stage goes on only while the deck is monitoring and has a monitor channel.
    if (deck.streams.monitoring() && monitor)
        mixer.gainDspMonitor = engine.setDsp(monitor, gainStage(mixer.gainValue), kGainPriority);
}

void gainMoved(MixerContext& context, deck::DeckState& deck) {
    auto& mixer = context.mixer.deck(deck.id.number);
    const int g = gainSteps(mixer.gain.offset, mixer.gain.travel());
    mixer.gainValue.store(float(g));
    context.mixer.readout = "Gain: + " + std::to_string(g - 1) + " db.";
    applyGain(context, deck);
    context.refresh();
}

void toggleGain(MixerContext& context, deck::DeckState& deck) {
    auto& enabled = context.mixer.deck(deck.id.number).gainEnabled;
    enabled = !enabled;
    applyGain(context, deck);
    context.refresh();
}

} // namespace corvala::mixer
