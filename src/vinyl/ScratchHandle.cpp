#include "vinyl/Scratch.h"

#include "audio/AudioEngine.h"
#include "deck/DeckTicker.h"
#include "vinyl/Direction.h"
#include "vinyl/Platter.h"

#include <cmath>

namespace corvala::vinyl {

namespace {

// A resting hand: whatever sounds stops where it is and will start again slowly.
void restHand(const VinylDeck& d) {
    DeckVinyl& v = d.vinyl;
    if (++v.scratchIdleTicks < kIdleTicks) return;
    for (const Direction direction : {Direction::Reverse, Direction::Forward}) {
        if (!directionPlaying(d.context, d.deck, direction)) continue;
        pauseDirection(d.context, d.deck, direction);
        setDirectionFrequency(d.context, d.deck, direction, float(kIdleHz));
    }
    v.scratchSpeed = kIdleHz;
    v.reverseColour = true;
    v.scratchIdleTicks = 0;
}

// Every pixel of movement in one tick adds kHzPerPixel, up to the track's own rate.
void speedUp(const VinylDeck& d, int pixels, Direction direction) {
    DeckVinyl& v = d.vinyl;
    const int native = static_cast<int>(std::lround(d.deck.freqRoot));
    v.scratchSpeed = std::min(native, v.scratchSpeed + pixels * kHzPerPixel);
    setDirectionFrequency(d.context, d.deck, direction, float(v.scratchSpeed));
}

void moveHand(const VinylDeck& d, int dy) {
    DeckVinyl& v = d.vinyl;
    const Direction direction = dy < 0 ? Direction::Forward : Direction::Reverse;
    d.deck.reversePlaying = direction == Direction::Reverse;
    v.reverseLabel = d.deck.reversePlaying ? "forward" : "reverse";
    v.handleAngle += dy;
    if (!directionPlaying(d.context, d.deck, direction)) {
        v.scratchIdleTicks = 0;
        v.reverseColour = d.deck.reversePlaying;
        // A record that changes direction passes through standstill: the new direction starts
        // slowly, not at the speed the other one had reached.
        v.scratchSpeed = kIdleHz;
    }
    // The speed goes on the stream before it starts: a stream started first fills its buffer
    // at the speed it had, which then sounds (at full speed after a release) for a buffer's
    // length before the hand's speed is heard.
    speedUp(d, std::abs(dy), direction);
    soundDirection(d.context, d.deck, direction);
    if (++v.movedTicks % 10 == 0) {
        flipStrobe(v, dy < 0 ? 4.0f : -5.0f);
        v.redrawWanted = d.state.platterShown;
    }
}

// The pointer goes back to the handle's centre, so each tick measures only its own movement
// and the hand never runs into the edge of the screen. Where the pointer cannot be moved, the
// next tick measures from where it is.
void parkPointer(const VinylDeck& d) {
    DeckVinyl& v = d.vinyl;
    if (!d.state.parkPointer || d.state.parkPointer(v.scratchRef))
        v.pointer = v.scratchRef;
    else
        v.scratchRef = v.pointer;
}

} // namespace

void scratchPress(const VinylDeck& d, ScreenPoint handleCentre) {
    if (!d.deck.streams.channel()) {
        if (d.context.ui.inform)
            d.context.ui.inform("Put the needle on the LP please, (click somewhere on the LP)...");
        return;
    }
    DeckVinyl& v = d.vinyl;
    call(d.context.hooks.applyVolume, d.deck);
    v.scratchEngaged = true;
    v.scratchIdleTicks = 0;
    v.scratchRef = handleCentre;
    parkPointer(d);
    v.rotationTimer->stop();
    d.context.heartbeat.stop();
    v.scratchTimer->start(kScratchTickMs);
}

void scratchTick(const VinylDeck& d) {
    DeckVinyl& v = d.vinyl;
    if (!d.deck.streams.reverseChannel() || !v.scratchEngaged) return;
    v.scratchEngaged = false;
    const int dy = v.pointer.y - v.scratchRef.y;
    if (dy == 0)
        restHand(d);
    else
        moveHand(d, dy);
    parkPointer(d);
    v.scratchEngaged = true;
    deck::tickDeck(d.context, d.deck); // the time display runs with the hand
    d.context.refresh();
}

void scratchRelease(const VinylDeck& d) {
    DeckVinyl& v = d.vinyl;
    deck::DeckState& deck = d.deck;
    d.context.heartbeat.stop();
    v.rotationTimer->stop();
    v.scratchTimer->stop();
    // The record goes on forward from where the hand left it.
    const bool wasReversed = deck.reversePlaying;
    if (wasReversed && deck.streams.reverseChannel())
        pauseDirection(d.context, deck, Direction::Reverse);
    deck.reversePlaying = false;
    v.reverseLabel = "reverse";
    for (const Direction direction : {Direction::Forward, Direction::Reverse})
        setDirectionFrequency(d.context, deck, direction, deck.freqRoot);
    v.scratchEngaged = false;
    v.platterAngle = static_cast<float>((270 - v.handleAngle) * M_PI / 180 * 23);
    const bool resting = v.platterState == 4 || v.platterState == 1;
    if (deck.transport == deck::Transport::Paused || resting) {
        pauseDirection(d.context, deck, Direction::Forward);
        v.reverseColour = deck.transport == deck::Transport::Paused;
    } else {
        soundDirection(d.context, deck, Direction::Forward);
        v.reverseColour = false;
        startRotation(d);
    }
    d.context.heartbeat.enableWatchdog();
    d.context.refresh();
}

} // namespace corvala::vinyl
