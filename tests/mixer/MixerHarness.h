#pragma once
// The application on the virtual clock with tracks loaded into the decks, for the mixer's tests.

#include "audio/AudioEngine.h"
#include "cue/CueModel.h"
#include "deck/DeckOperations.h"
#include "deck/DeckTicker.h"
#include "support/AppHarness.h"
#include "support/OutputLevel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace corvala::testing {

struct MixerHarness : AppHarness {
    explicit MixerHarness(audio::EngineOptions options = {.manualClock = true})
        : AppHarness(options) {}
    cue::CueEntry entry(const std::string& path, const std::string& title) {
        return cueEntry(path, title, "00:10.000");
    }
    // A deck playing a 10-second sine of the given amplitude.
    deck::DeckState& playing(int number, double amplitude = 0.5) {
        const std::string name = "deck" + std::to_string(number) + ".wav";
        const auto path =
            writeSine(dir, name, FixtureFormat::Wav16, 44100, 2, 441000, 1000.0, amplitude);
        deck::DeckState& deck = context.deck(number);
        deck::loadDeckEntry(context, deck, entry(path, "Track " + std::to_string(number)));
        deck::playDeck(context, deck);
        return deck;
    }
    // What the channel plays once a change has been heard (changes glide over ~6 ms).
    float heard(const deck::DeckState& deck, audio::Attribute attribute) {
        engine.renderManual(512);
        return engine.attribute(deck.streams.channel(), attribute).value_or(-9.0f);
    }
    float volumeOf(const deck::DeckState& deck) { return heard(deck, audio::Attribute::Volume); }
    // The loudest sample of the master output over the next `frames` frames.
    float outputPeak(int frames) { return testing::outputPeak(engine, frames); }
};

} // namespace corvala::testing
