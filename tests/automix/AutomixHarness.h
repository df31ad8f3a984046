#pragma once
// The program's decks, mixer and automix on the virtual clock, started as the program starts:
// a cue list of sine tracks, deck 1 and deck 2 loaded with its first two entries.

#include "audio/AudioEngine.h"
#include "automix/Automix.h"
#include "automix/SlideTime.h"
#include "cue/CueEdits.h"
#include "deck/DeckButtons.h"
#include "deck/DeckOperations.h"
#include "support/AppHarness.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvala::testing {

struct MixRecord {
    int incoming = 0;
    std::int64_t startMs = -1, finishMs = -1;
    double incomingHeardSec = 0; // where the incoming deck was when the mix finished
};

struct AutomixHarness : AppHarness {
    AutomixHarness() {
        context.automix.onMixStarted = [this](int incoming) {
            mixes.push_back({incoming, clock.nowMs()});
        };
        context.automix.onMixFinished = [this](int incoming) {
            MixRecord& mix = mixes.back();
            mix.finishMs = clock.nowMs();
            const deck::DeckState& in = context.deck(incoming);
            mix.incomingHeardSec =
                engine.bytesToSeconds(in.streams.channel(), engine.position(in.streams.channel()));
        };
    }

    // One entry per length, "Song 1", "Song 2", ... each a sine of its own pitch.
    void makeCueList(const std::vector<int>& seconds) {
        std::vector<int> ms;
        for (int s : seconds)
            ms.push_back(s * 1000);
        makeCueListMs(ms);
    }
    void makeCueListMs(const std::vector<int>& ms) {
        for (std::size_t i = 0; i < ms.size(); ++i) {
            const std::string name = "song" + std::to_string(i + 1) + ".wav";
            const auto path = writeSine(dir, name, FixtureFormat::Wav16, 44100, 2,
                                        441LL * ms[i] / 10, 500.0 * double(i + 1));
            context.cue.list.entries.push_back(
                cueEntry(path, "Song " + std::to_string(i + 1), "00:10.000"));
        }
    }
    void setSlideSeconds(int seconds) { automix::setCustomText(context, std::to_string(seconds)); }
    // The start-up loads: deck 1 and deck 2 take the first two entries; entry 1 is selected.
    void startUp() {
        auto& cue = context.cue;
        const auto loads = cue::startupLoads(0, static_cast<int>(cue.list.entries.size()));
        cue.selectedCueRow = loads.deck1Row;
        deck::loadDeck(context, context.deck(1));
        cue.selectedCueRow = loads.deck2Row;
        if (loads.deck2Row) deck::loadDeck(context, context.deck(2));
        cue.selectedCueRow = loads.selectedRow;
        cue.moveMode = true;
    }
    void playDeck1() { deck::pressBigPlay(context, context.deck(1)); }
    const std::string& songPath(int row) const { return context.cue.list.entries[row - 1].path; }
    // The volume being heard: read it once the last change has had time to glide in.
    float volumeOf(const deck::DeckState& deck) {
        return engine.attribute(deck.streams.channel(), audio::Attribute::Volume).value_or(-1.0f);
    }
    void advanceUntilMixes(std::size_t finished, std::int64_t limitMs = 120000) {
        while (finishedMixes() < finished && clock.nowMs() < limitMs)
            clock.advance(10);
    }
    // From now on the master output is kept in `master`, as mono samples (1 = full scale).
    void recordMaster() {
        engine.recordInit(audio::kDefaultDevice);
        engine.recordStart(44100, 2, 0, [this](const std::int16_t* samples, int frames) {
            for (int i = 0; i < frames; ++i)
                master.push_back(float(samples[2 * i] + samples[2 * i + 1]) / 65536.0f);
            return true;
        });
    }
    std::size_t finishedMixes() const {
        std::size_t n = 0;
        for (const auto& mix : mixes)
            n += mix.finishMs >= 0 ? 1 : 0;
        return n;
    }

    std::vector<MixRecord> mixes;
    std::vector<float> master;
};

} // namespace corvala::testing
