#include "mixer/GainStage.h"

#include "app/AppContext.h"
#include "mixer/Slider.h"

#include <cmath>
#include <string>

namespace corvala::mixer {

namespace {
constexpr int kGainPriority = 1;

void removeStage(audio::AudioEngine& engine, audio::Handle channel, audio::Handle& dsp) {
    if (dsp && channel) engine.removeDsp(channel, dsp); // a stale handle fails harmlessly
    dsp = 0;
}
} // namespace

int gainSteps(int left, int travel) {
    return travel > 0 ? roundEven(double(left) / travel * 5 + 1) : 1;
}

double gainFactor(double g) {
    return std::pow(10.0, g / 20.0);
}

audio::DspCallback gainStage(const std::atomic<float>& gainValue) {
    return [&gainValue](float* samples, int frames, int channels) {
        const auto factor =
            static_cast<float>(gainFactor(double(gainValue.load(std::memory_order_relaxed))));
        const int count = frames * channels;
        for (int i = 0; i < count; ++i)
            samples[i] *= factor;
    };
}

void applyGain(app::AppContext& context, deck::DeckState& deck) {
    auto& engine = context.engine;
    auto& mixer = context.mixer.deck(deck.id.number);
    removeStage(engine, deck.channel, mixer.gainDspMain);
    removeStage(engine, deck.monitorChannel, mixer.gainDspMonitor);
    if (!mixer.gainEnabled) return;
    if (deck.channel)
        mixer.gainDspMain = engine.setDsp(deck.channel, gainStage(mixer.gainValue), kGainPriority);
    if (context.mixer.monitorOn && deck.monitorChannel)
        mixer.gainDspMonitor =
            engine.setDsp(deck.monitorChannel, gainStage(mixer.gainValue), kGainPriority);
}

void gainMoved(app::AppContext& context, deck::DeckState& deck) {
    auto& mixer = context.mixer.deck(deck.id.number);
    const int g = gainSteps(mixer.gain.offset, mixer.gain.travel());
    mixer.gainValue.store(float(g));
    context.mixer.readout = "Gain: + " + std::to_string(g - 1) + " db.";
    applyGain(context, deck);
    context.refresh();
}

void toggleGain(app::AppContext& context, deck::DeckState& deck) {
    auto& enabled = context.mixer.deck(deck.id.number).gainEnabled;
    enabled = !enabled;
    applyGain(context, deck);
    context.refresh();
}

} // namespace corvala::mixer
