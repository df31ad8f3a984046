#pragma once
// What the deck's on-screen controls and its function key do, in terms of the deck operations.

namespace corvala::app {
struct AppContext;
}

namespace corvala::deck {

struct DeckState;

void pressBigPlay(app::AppContext& context, DeckState& deck);
void pressPlayPauseToggle(app::AppContext& context, DeckState& deck);
void pressSmallPlay(app::AppContext& context, DeckState& deck);
void pressSmallPause(app::AppContext& context, DeckState& deck);
void pressPauseIndicator(app::AppContext& context, DeckState& deck);
void pressStop(app::AppContext& context, DeckState& deck);
// F1 / F2: play, pause or resume, by what the deck is doing.
void toggleTransport(app::AppContext& context, DeckState& deck);

// The position marker: a press prepares an idle deck, a drag shows the time, a release seeks.
void pressPositionMarker(app::AppContext& context, DeckState& deck);
void dragPositionMarker(app::AppContext& context, DeckState& deck, float fraction);
void releasePositionMarker(app::AppContext& context, DeckState& deck, float fraction);
void pressMixMarker(app::AppContext& context, DeckState& deck);
// Seeks to the time typed into the cue time edits.
void seekToTypedTime(app::AppContext& context, DeckState& deck);

} // namespace corvala::deck
