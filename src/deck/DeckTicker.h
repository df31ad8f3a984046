#pragma once
// The decks' part of each heartbeat: the position tick of every sounding deck (position,
// loop, automix trigger, time texts and digits), the elapsed / remaining switch and seeking.

namespace corvala::deck {

struct DeckContext;
struct DeckState;

// One heartbeat's ticks; true when a deck was sounding.
bool tickSoundingDecks(DeckContext& context);

// True while the deck's channel or reversed channel is playing.
bool deckSounding(const DeckState& deck);
void tickDeck(DeckContext& context, DeckState& deck);

// The deck stands at `seconds` of its time: the position, the time texts, the cue edits and the
// current digits show it (elapsed or remaining).
void showPosition(DeckState& deck, double seconds);

// Blank current digits, the total length in the total digits.
void showEndPosition(DeckContext& context, DeckState& deck);
void refreshDigits(DeckState& deck, int set, double seconds);

void toggleRemaining(DeckContext& context, DeckState& deck);
// Seeks to the position marker's fraction, or to the cue time edits when `seekFromEdit`.
void commitSeek(DeckContext& context, DeckState& deck);
void dragMixOut(DeckContext& context, DeckState& deck, float fraction);
void releaseMixOut(DeckContext& context, DeckState& deck);

} // namespace corvala::deck
