/*
 * Moves band positions for the cuts and the door through setBandPosition and setEqualiserOn,
 * sharing DeckFx with the sliders. The cuts set all fifteen positions at once and switch the
 * equaliser on or off with them. The door runs on fx.doorTimer, whose ticks call doorTick to step
 * bands 6-15 by one position each. The door keeps the equaliser it found in fx.doorSavedEq, and
 * restoreDoorEq puts it back once an opening door reaches flat. A cut stops a running door first,
 * leaving its bands where they stood.
 */
#include "fx/EqualiserMoves.h"

#include "deck/DeckState.h"
#include "fx/Equaliser.h"
#include "text/ListFile.h"

#include <algorithm>

namespace corvala::fx {

namespace {

constexpr int kFirstDoorBand = 5; // band 6; the bands below it are never touched
constexpr int kCutLowBand5 = 20;

void setAllBands(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx,
                 const std::array<int, kBands>& positions) {
    for (int band = 0; band < kBands; ++band)
        setBandPosition(engine, deck, fx, band, positions[std::size_t(band)]);
}

std::array<int, kBands> flat() {
    std::array<int, kBands> positions;
    positions.fill(kFlatPosition);
    return positions;
}

bool doorBandsAt(const DeckFx& fx, int position) {
    return std::all_of(fx.bandPosition.begin() + kFirstDoorBand, fx.bandPosition.end(),
                       [position](int p) { return p == position; });
}

// Closing moves each band one step towards the deepest cut; opening one step towards flat,
// from either side, so a door opened part way through its closing still reaches flat and ends.
int doorStep(int position, bool closing) {
    if (closing) return std::min(position + 1, kDeepestCut);
    if (position > kFlatPosition) return position - 1;
    if (position < kFlatPosition) return position + 1;
    return position;
}

} // namespace

bool canMoveEqualiser(const deck::DeckState& deck) {
    return deck::fileExists(deck.filePath) && deck.streams.channel() != 0;
}

void applyCutHigh(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    if (!canMoveEqualiser(deck)) return;
    stopDoor(fx);
    if (fx.cutHighOn) {
        auto positions = flat();
        // Indices 10-14, 8000 Hz and up, go to the deepest cut and the rest stay flat; positions
        // are stored first so the install that follows builds bands at them.
        std::fill(positions.begin() + 10, positions.end(), kDeepestCut);
        setAllBands(engine, deck, fx, positions);
        setEqualiserOn(engine, deck, fx, true);
    } else {
        // Switching a cut off discards any slider settings: every band returns to flat.
        setAllBands(engine, deck, fx, flat());
        setEqualiserOn(engine, deck, fx, false);
    }
}

void applyCutLow(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    if (!canMoveEqualiser(deck)) return;
    stopDoor(fx);
    if (fx.cutLowOn) {
        auto positions = flat();
        std::fill(positions.begin(), positions.begin() + 4, kDeepestCut);
        // Indices 0-3 (60-400 Hz) are fully cut, and 600 Hz is held at 20, which is -5 dB with
        // flat at 15.
        positions[4] = kCutLowBand5;
        setAllBands(engine, deck, fx, positions);
        setEqualiserOn(engine, deck, fx, true);
    } else {
        // Here the bands are removed first, so the flat positions below are only stored for the
        // next install.
        setEqualiserOn(engine, deck, fx, false);
        setAllBands(engine, deck, fx, flat());
    }
}

void applyDoor(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    // Without a timer the door does nothing.
    if (!canMoveEqualiser(deck) || !fx.doorTimer) return;
    if (fx.doorOn) {
        // Only a door starting from rest saves the equaliser and switches it on so there are bands
        // to move. Turning it on again while it still moves keeps the first save.
        if (!fx.doorTimer->isActive()) {
            fx.doorSavedEq = savedEqText(fx);
            if (!fx.eqOn) setEqualiserOn(engine, deck, fx, true);
        }
        fx.doorClosing = true;
    } else {
        fx.doorClosing = false;
    }
    // The timer is started in both directions; each tick reads doorClosing to know which way to
    // step.
    fx.doorTimer->start();
}

void doorTick(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    // Bands are stepped from 15 down to 6, indices 14 to 5.
    for (int band = kBands - 1; band >= kFirstDoorBand; --band) {
        const int position = fx.bandPosition[std::size_t(band)];
        const int next = doorStep(position, fx.doorClosing);
        if (next != position) setBandPosition(engine, deck, fx, band, next);
    }
    // Closing ends with bands 6-15 at the deepest cut and the equaliser still on; only an opening
    // restores.
    if (fx.doorClosing && doorBandsAt(fx, kDeepestCut)) {
        stopDoor(fx);
    } else if (!fx.doorClosing && doorBandsAt(fx, kFlatPosition)) {
        stopDoor(fx);
        restoreDoorEq(engine, deck, fx);
    }
}

void stopDoor(DeckFx& fx) {
    if (fx.doorTimer) fx.doorTimer->stop();
}

std::string savedEqText(const DeckFx& fx) {
    // An equaliser that is on and flat gives "1;" followed by "15;" fifteen times.
    return (fx.eqOn ? "1;" : "0;") + positionsText(fx.bandPosition);
}

void restoreDoorEq(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    const std::string saved = fx.doorSavedEq;
    const std::string switchField = text::field(saved, 0);
    // A saved switch of "0" turns the equaliser off and leaves the positions as the door left
    // them, flat for bands 6-15.
    if (switchField == "0") {
        setEqualiserOn(engine, deck, fx, false);
        return;
    }
    const auto semicolon = saved.find(';');
    if (semicolon == std::string::npos) return; // nothing was saved
    // Positions that do not parse leave the bands as they stand, with the switch still on.
    if (const auto positions = positionsFrom(std::string_view(saved).substr(semicolon + 1)))
        setAllBands(engine, deck, fx, *positions);
}

} // namespace corvala::fx
