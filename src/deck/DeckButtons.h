#pragma once
// What the deck's on-screen controls and its function key do, in terms of the deck operations.

namespace corvala::deck {

struct DeckContext;
struct DeckState;

void pressBigPlay(DeckContext& context, DeckState& deck);
void pressPlayPauseToggle(DeckContext& context, DeckState& deck);
void pressSmallPlay(DeckContext& context, DeckState& deck);
void pressSmallPause(DeckContext& context, DeckState& deck);
void pressPauseIndicator(DeckContext& context, DeckState& deck);
void pressStop(DeckContext& context, DeckState& deck);
// F1 / F2: play, pause or resume, by what the deck is doing.
void toggleTransport(DeckContext& context, DeckState& deck);

// The position marker: a press prepares an idle deck, a drag shows the time, a release seeks.
void pressPositionMarker(DeckContext& context, DeckState& deck);
void dragPositionMarker(DeckContext& context, DeckState& deck, float fraction);
void releasePositionMarker(DeckContext& context, DeckState& deck, float fraction);
void pressMixMarker(DeckContext& context, DeckState& deck);
// Seeks to the time typed into the cue time edits.
void seekToTypedTime(DeckContext& context, DeckState& deck);

} // namespace corvala::deck
