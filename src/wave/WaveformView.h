#pragma once
// The waveform view of each deck.

namespace corvala::app {
struct AppContext;
}
namespace corvala::deck {
struct DeckState;
}

namespace corvala::wave {

// Clears the deck's waveform for a newly loaded track and schedules its scan.
void resetWaveform(app::AppContext& context, deck::DeckState& deck);
// Redraws the deck's waveform.
void drawWaveform(app::AppContext& context, deck::DeckState& deck);
// Redraws the deck's cue, mix and loop markers on the waveform.
void drawMarkers(app::AppContext& context, deck::DeckState& deck);
// Moves the current-position line of the deck's waveform.
void drawPositionLine(app::AppContext& context, deck::DeckState& deck);
// Zooms the deck's waveform to x1 and scrolls it to the start.
void scrollWaveformToStart(app::AppContext& context, deck::DeckState& deck);

} // namespace corvala::wave
