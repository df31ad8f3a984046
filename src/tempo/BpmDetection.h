#pragma once
// BPM detection through the stretch tool: a deck's "find" (in the background, polled every
// 50 ms on the program's clock) and one file for the library adder (waited for). Both decode
// and run the tool off the user-interface thread. User-interface thread only.

#include "deck/DeckContext.h"
#include "library/LibraryState.h"
#include "tempo/BpmJob.h"
#include "tempo/DeckStretch.h"
#include "tempo/Pitch.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace corvala::tempo {

inline constexpr int kBpmPollMs = 50;
inline constexpr int kBpmExcerptSeconds = 30;

struct DeckBpm {
    bool toolBusy = false;
    double excerptStartSec = 0;
    int excerptSeconds = kBpmExcerptSeconds;
    std::unique_ptr<BpmJob> bpmJob;
    std::unique_ptr<context::Timer> poll;
    std::string tempoTip; // the tempo control's tip: the root BPM or why there is none
};

struct TempoState {
    std::array<DeckBpm, 2> decks;
    std::array<DeckPitch, 2> pitches;
    std::array<DeckStretch, 2> stretches;
    DeckBpm& of(const deck::DeckState& deck) { return decks[index(deck)]; }
    DeckPitch& pitchOf(const deck::DeckState& deck) { return pitches[index(deck)]; }
    DeckStretch& stretchOf(const deck::DeckState& deck) { return stretches[index(deck)]; }
    // The deck's channel now plays `path`: the waveform shows that file. Filled by the program.
    std::function<void(deck::DeckState&, const std::string& path)> fileSwapped;
    static std::size_t index(const deck::DeckState& deck) { return deck.id.number == 2 ? 1 : 0; }
    // The one-file detection running for the adder; cancelBpmNow stops its tool (from any
    // thread, or from an event handled while detectBpmNow waits).
    std::atomic<BpmJob*> nowJob{nullptr};
    // The time each run of the tool is given.
    ToolLimit toolLimit;
};

// The temporary excerpt a deck's detection writes: "temp/rectmpi.wav" (deck 2 "rectmpi2.wav").
std::string bpmExcerptPath(const context::AppContext& context, int deckNumber);

// The deck's "find": starts a detection of the deck's file from its play position (the start
// when it is stopped). Ignored while the deck's tool is busy, so two tools never share a file.
void detectBpm(deck::DeckContext& context, library::LibraryState& library, TempoState& tempo,
               deck::DeckState& deck);

// What a press on a busy "find" asks before it stops the deck's tool.
inline constexpr const char* kStopToolQuestion =
    "The stretch tool is still working for this deck. Stop it?";

// Stops the deck's running detection or tempo change: its tool is killed and the deck's poll
// takes the end as for any failure ("stopped").
void cancelDeckTool(TempoState& tempo, const deck::DeckState& deck);

// The deck's texts for a found BPM (`text` as the lists write it), as the find button shows it.
void showBpm(deck::DeckState& deck, DeckBpm& state, float bpm, const std::string& text);

// Puts the BPM text into every cue-list and open-list entry of `path` and saves what changed.
void storeBpm(deck::DeckContext& context, library::LibraryState& library, const std::string& path,
              const std::string& bpmText);

// The tempo of one file, 0 when none was found; waits for the tool while letting pending
// events run. Leaves the decks as they are.
float detectBpmNow(deck::DeckContext& context, TempoState& tempo, const std::string& path);

// Stops the running one-file detection's tool; detectBpmNow then gives 0.
void cancelBpmNow(TempoState& tempo);

// Shut-down: every detection and tempo change stops, its tool killed and its thread ended, so none
// writes a temporary file after the folder is cleared.
void stopBpmJobs(TempoState& tempo);

} // namespace corvala::tempo
