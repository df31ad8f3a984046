#pragma once
// The heartbeat that runs each sounding deck's position tick, its watchdog and delayed restart,
// the tick itself (position, loop, automix triggers, time texts and digits), the elapsed /
// remaining switch and seeking.

namespace corvala::app {
struct AppContext;
}

namespace corvala::deck {

struct DeckState;

void createDeckTimers(app::AppContext& context);

// The start-heartbeat and stop-heartbeat actions.
void startHeartbeat(app::AppContext& context);
void stopHeartbeat(app::AppContext& context);
void enableWatchdog(app::AppContext& context);
void startDelayedRestart(app::AppContext& context);
void heartbeatRun(app::AppContext& context);

// True while the deck's channel or reversed channel is playing.
bool deckSounding(app::AppContext& context, const DeckState& deck);
void tickDeck(app::AppContext& context, DeckState& deck);

// The mix-out point from the length and the automix fade, with its marker and label.
void placeMixOut(app::AppContext& context, DeckState& deck);
// Blank current digits, the total length in the total digits.
void showEndPosition(app::AppContext& context, DeckState& deck);
void refreshDigits(DeckState& deck, int set, double seconds);

void toggleRemaining(app::AppContext& context, DeckState& deck);
// Seeks to the position marker's fraction, or to the cue time edits when `seekFromEdit`.
void commitSeek(app::AppContext& context, DeckState& deck);
void dragMixOut(app::AppContext& context, DeckState& deck, float fraction);
void releaseMixOut(app::AppContext& context, DeckState& deck);

} // namespace corvala::deck
