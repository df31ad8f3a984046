#pragma once
// Where the background analysis meets the decks and the library: a loaded track and each file
// the adder lists are queued; a deck whose track has no BPM from its list shows the analysed one
// as the find button would.

namespace corvala::analysis {
struct TrackAnalysis;
}
namespace corvala::deck {
struct DeckState;
}

namespace corvala::program {

struct Program;

void wireTrackAnalyses(Program& program);

// A track has loaded on `deck`: its analysis, known or queued.
void analyseLoadedTrack(Program& program, deck::DeckState& deck);

// Shows the analysed BPM on `deck` when its list gave none (the find button's result later
// replaces it, as before).
void showAnalysis(Program& program, deck::DeckState& deck, const analysis::TrackAnalysis& track);

} // namespace corvala::program
