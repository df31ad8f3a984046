#pragma once
// The program on the virtual clock with a deck playing a test signal, for the effects' tests:
// switches, the master output captured, and levels measured over windows of it.

#include "audio/AudioEngine.h"
#include "deck/DeckOperations.h"
#include "fx/Effects.h"
#include "support/AppHarness.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace corvala::testing {

struct FxHarness : AppHarness {
    static constexpr int kRate = 44100;

    fx::DeckFx& fxOf(int number) { return context.effects.deck(number); }

    // Loads `samples` (stereo, the same on both sides) as a track into the deck and plays it.
    deck::DeckState& playing(int number, const std::vector<float>& mono) {
        std::vector<float> stereo;
        for (float sample : mono) {
            stereo.push_back(sample);
            stereo.push_back(sample);
        }
        const std::string path = dir.file("deck" + std::to_string(number) + ".wav");
        writeAudio(path, FixtureFormat::WavFloat, kRate, 2, stereo);
        deck::DeckState& deck = context.deck(number);
        deck::loadDeckEntry(context, deck, cueEntry(path, "Track", "00:10.000"));
        deck::playDeck(context, deck);
        return deck;
    }
    deck::DeckState& playingSine(int number, double hz, double amplitude = 0.3,
                                 double seconds = 4) {
        return playing(number, tone(hz, amplitude, int(seconds * kRate)));
    }

    static std::vector<float> tone(double hz, double amplitude, int frames) {
        std::vector<float> samples(std::size_t(frames), 0.0f);
        for (int i = 0; i < frames; ++i)
            samples[std::size_t(i)] =
                float(amplitude * std::sin(2 * std::numbers::pi * hz * i / kRate));
        return samples;
    }

    void toggle(int number, fx::Switch which) {
        fx::toggleSwitch(engine, context.deck(number), fxOf(number), which);
    }

    // The master output over the next `frames` frames, stereo interleaved; also appended to
    // `recording` when it is set.
    std::vector<float> render(int frames) {
        std::vector<float> out;
        engine.renderManual(frames, audio::kDefaultDevice, &out);
        if (recording) recording->insert(recording->end(), out.begin(), out.end());
        return out;
    }
    std::vector<float>* recording = nullptr;
};

// Root mean square of one side (0 left, 1 right) over frames [from, to).
inline double rms(const std::vector<float>& stereo, int side, int from, int to) {
    double sum = 0;
    for (int frame = from; frame < to; ++frame) {
        const double sample = stereo[std::size_t(2 * frame + side)];
        sum += sample * sample;
    }
    return std::sqrt(sum / std::max(to - from, 1));
}

inline double decibels(double ratio) {
    return 20 * std::log10(ratio);
}

} // namespace corvala::testing
