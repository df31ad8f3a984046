#pragma once
// What a DJ does with a deck: load, play, pause, resume, stop, fast play, rewind and seek.
// Every operation exists once and takes the deck as a parameter.

#include <string>

namespace corvala::app {
struct AppContext;
}
namespace corvala::cue {
struct CueEntry;
}

namespace corvala::deck {

struct DeckState;

// Loads the cue-list entry at the selected row plus the pending shift.
void loadDeck(app::AppContext& context, DeckState& deck);
// Loads one cue-list entry.
void loadDeckEntry(app::AppContext& context, DeckState& deck, const cue::CueEntry& entry);
void toggleMono(app::AppContext& context, DeckState& deck);
std::string trackInfoText(const DeckState& deck);

void playDeck(app::AppContext& context, DeckState& deck);
void pauseDeck(app::AppContext& context, DeckState& deck);
void resumeDeck(app::AppContext& context, DeckState& deck);
void stopDeck(app::AppContext& context, DeckState& deck);
// Opens the deck paused at its start, ready for a mix.
void prepareDeck(app::AppContext& context, DeckState& deck);

void fastPlayPress(app::AppContext& context, DeckState& deck);
void fastPlayRelease(app::AppContext& context, DeckState& deck);
void rewindPress(app::AppContext& context, DeckState& deck);
void rewindRelease(app::AppContext& context, DeckState& deck);

// The status line and the window caption that follows it.
void setStatus(app::AppContext& context, const std::string& status);
void logDeckEvent(app::AppContext& context, int code);

} // namespace corvala::deck
