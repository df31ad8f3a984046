#pragma once
// What a DJ does with a deck: load, play, pause, resume, stop, fast play, rewind and seek.
// Every operation exists once and takes the deck as a parameter.

#include <string>

namespace corvala::cue {
struct CueEntry;
}

namespace corvala::deck {

struct DeckContext;
struct DeckState;

// Loads the cue-list entry at the selected row plus the pending shift.
void loadDeck(DeckContext& context, DeckState& deck);
// Loads one cue-list entry.
void loadDeckEntry(DeckContext& context, DeckState& deck, const cue::CueEntry& entry);
// Flips mono. An idle deck loads its own track again, as mono or stereo; a busy one says the
// next load will be.
void toggleMono(DeckContext& context, DeckState& deck);
// The entry of the track the deck holds, to load it again.
cue::CueEntry loadedEntry(const DeckState& deck);
std::string trackInfoText(const DeckState& deck);

void playDeck(DeckContext& context, DeckState& deck);
void pauseDeck(DeckContext& context, DeckState& deck);
void resumeDeck(DeckContext& context, DeckState& deck);
void stopDeck(DeckContext& context, DeckState& deck);
// Opens the deck paused at its start, ready for a mix.
void prepareDeck(DeckContext& context, DeckState& deck);

void fastPlayPress(DeckContext& context, DeckState& deck);
void fastPlayRelease(DeckContext& context, DeckState& deck);
void rewindPress(DeckContext& context, DeckState& deck);
void rewindRelease(DeckContext& context, DeckState& deck);

void logDeckEvent(DeckContext& context, int code);

} // namespace corvala::deck
