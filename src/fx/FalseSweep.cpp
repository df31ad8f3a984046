/*
 * Runs the playback-rate sweep. applyFalse resets the direction to falling and seeds the rate from
 * the deck's root frequency. It then starts the sweep timer while the switch is on, or stops it
 * and gives the stream back its own rate. Each tick calls falseTick, which steps the rate with
 * nextSweep and writes it to the deck's streams.
 */
#include "fx/FalseSweep.h"

#include "deck/DeckState.h"

#include <cmath>

namespace corvala::fx {

namespace {
constexpr int kSweepStepHz = 300;
constexpr int kLowestHz = 100;
constexpr int kHighestHz = 80000;
} // namespace

void applyFalse(audio::AudioEngine&, deck::DeckState& deck, DeckFx& fx) {
    // With no main channel nothing changes, not even the rate or the direction.
    if (!deck.streams.channel()) return;
    fx.falseFalling = true;
    // Rounded to the nearest hertz, for example 44100.4 gives 44100, so the first tick falls to
    // 43800.
    fx.falseRate = int(std::lround(deck.freqRoot));
    if (fx.falseOn) {
        if (fx.sweepTimer) fx.sweepTimer->start();
        return;
    }
    stopFrequencySlide(fx);
    // 0: the rate the stream was made with.
    deck.streams.setAttribute(audio::Attribute::Frequency, 0);
}

SweepStep nextSweep(int rate, bool falling) {
    if (falling) {
        rate -= kSweepStepHz;
        // At a bound the step is undone and the direction turns, so the turning tick repeats the
        // rate. For example, falling from 350 gives 50, below 100, so the result is {350, rising}.
        if (rate < kLowestHz) return {rate + kSweepStepHz, false};
        return {rate, true};
    }
    rate += kSweepStepHz;
    if (rate > kHighestHz) return {rate - kSweepStepHz, true};
    return {rate, false};
}

void falseTick(deck::DeckState& deck, DeckFx& fx) {
    if (!deck.streams.channel()) return;
    const SweepStep step = nextSweep(fx.falseRate, fx.falseFalling);
    fx.falseRate = step.rate;
    fx.falseFalling = step.falling;
    deck.streams.setAttribute(audio::Attribute::Frequency, float(fx.falseRate));
}

void stopFrequencySlide(DeckFx& fx) {
    if (fx.sweepTimer) fx.sweepTimer->stop();
}

} // namespace corvala::fx
