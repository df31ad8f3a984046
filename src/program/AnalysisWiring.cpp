#include "program/AnalysisWiring.h"

#include "deck/TimeFormat.h"
#include "program/Program.h"
#include "library/TrackFacts.h"
#include "tempo/BpmDetection.h"

namespace corvala::program {

void wireTrackAnalyses(Program& p) {
    p.analyses.analysed = [&p](const std::string& path, const analysis::TrackAnalysis& track) {
        for (int number : {1, 2}) {
            deck::DeckState& deck = p.deck(number);
            if (deck.filePath == path) showAnalysis(p, deck, track);
        }
        p.refresh();
    };
    p.library.adder.fileAdded = [&p](const std::string& path) { p.analyses.request(path); };
}

void analyseLoadedTrack(Program& p, deck::DeckState& deck) {
    if (const auto* known = p.analyses.find(deck.filePath)) showAnalysis(p, deck, *known);
    else p.analyses.request(deck.filePath);
}

void showAnalysis(Program& p, deck::DeckState& deck, const analysis::TrackAnalysis& track) {
    // A BPM from the list, or from the find button's run, is the one the DJ knows: kept.
    if (deck.bpmRoot > 0 || track.bpm <= 0 || track.bpm >= deck::kHighestBpm) return;
    // Not folded into 75-160 as the tool's readings are: the analysis already chose between
    // half and double tempo from where the onsets lie.
    const float bpm = float(track.bpm);
    tempo::showBpm(deck, p.tempoState.of(deck), bpm, library::bpmText(bpm));
}

} // namespace corvala::program
