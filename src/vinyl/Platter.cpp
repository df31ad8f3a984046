/*
 * Drives a deck's turntable view from a small integer platter state: showPlatterState turns that
 * state into the caption, the arm angle, whether the record shows and whether the rotation timer
 * runs. The start control and the transport's events set the state. Starts and brakes run through
 * the ramp timer, whose rampTick moves the frequency of both direction streams by kRampStepHz
 * until it passes the deck's native rate or falls to 100 Hz, where the deck pauses. platterTick
 * turns the drawn record at an interval taken from the pitch bar and keeps the arm over the play
 * position. needleDrop maps a press radius to a place in the track, to seek or to set the mix
 * point; a hold timer lets a press pause a playing deck until needleLifted.
 */
#include "vinyl/Platter.h"

#include "audio/AudioEngine.h"
#include "deck/DeckButtons.h"
#include "deck/DeckOperations.h"
#include "deck/HoverTime.h"
#include "deck/TimeFormat.h"
#include "points/PointSetting.h"
#include "tempo/Pitch.h"
#include "vinyl/Direction.h"

#include <cmath>
#include <utility>

namespace corvala::vinyl {

namespace {

// Only states 0 and 3 turn the record; 1, 2, 4 and 5 stand still.
bool rotates(int state) {
    return state == 0 || state == 3;
}

// Both the forward and the reversed stream get the same frequency, so whichever one sounds follows
// the ramp.
void setRampFrequency(const VinylDeck& d, float hz) {
    for (const Direction direction : {Direction::Forward, Direction::Reverse})
        setDirectionFrequency(d.context, d.deck, direction, hz);
}

// Without a main channel nothing is set.
void setMainVolume(const VinylDeck& d, float volume) {
    if (const audio::Handle channel = d.deck.streams.channel())
        d.context.engine.setAttribute(channel, audio::Attribute::Volume, volume);
}

// rampStepMs is clamped to 1 … 20 ms, so a zero or very large setting still gives a running ramp;
// `braking` makes rampTick count down instead of up.
void startRamp(const VinylDeck& d, int fromHz, bool braking) {
    d.vinyl.rampFreq = fromHz;
    d.vinyl.rampBraking = braking;
    d.vinyl.rampTimer->start(std::clamp(d.vinyl.rampStepMs, 1, 20));
}

// Braked to a stop: the deck pauses with the record.
void brakeEnded(const VinylDeck& d) {
    // The timer stops first, so no later tick lowers the frequency again.
    d.vinyl.rampTimer->stop();
    deck::pauseDeck(d.context, d.deck);
    showPlatterState(d, d.vinyl.platterState);
    // The reversed stream is paused as well, so nothing reversed goes on sounding after the brake.
    pauseDirection(d.context, d.deck, Direction::Reverse);
}

// The label sits on a circle of radius 23 around the view's centre, shifted 15 px left: at angle 0
// with height 343 it lands at (171 + 23 − 15, 171) = (179, 171).
void placeLabel(const VinylDeck& d, int height) {
    const double a = d.vinyl.platterAngle * M_PI / 180;
    d.vinyl.labelAt = {height / 2 + int(std::lround(std::cos(a) * 23)) - 15,
                       height / 2 + int(std::lround(std::sin(a) * 23))};
}

} // namespace

// States 0 and 2 put the arm at the start, 4 and 5 put it at rest with the record turned back to
// 0°, and 5 hides the record; a redraw is asked for only while the platter view shows.
void showPlatterState(const VinylDeck& d, int state) {
    DeckVinyl& v = d.vinyl;
    v.platterState = state;
    v.startCaption = rotates(state) ? "pause" : "start";
    if (state == 0 || state == 2) v.armAngle = kArmAtStart;
    if (state >= 4) {
        v.armAngle = kArmAtRest;
        v.platterAngle = 0;
    }
    v.recordShown = state == 5 ? 0 : kRecordShown;
    if (rotates(state))
        startRotation(d);
    else if (v.rotationTimer)
        v.rotationTimer->stop();
    v.redrawWanted = d.state.platterShown;
}

// From state 4 the deck plays from its start with a ramp from 0 Hz; from a turning state it brakes
// from the native rate; otherwise, with a channel, it resumes with a ramp from 0 Hz. Without a
// channel in states 1, 2 and 5 only the reverse reset below takes place.
void platterStartStop(const VinylDeck& d) {
    DeckVinyl& v = d.vinyl;
    deck::DeckState& deck = d.deck;
    d.context.heartbeat.stop();
    // Any press returns the deck to forward play and the reverse control to its forward caption.
    v.reverseLabel = "reverse";
    deck.reversePlaying = false;
    if (v.platterState == 4) {
        v.platterState = 0;
        deck::playDeck(d.context, deck);
        // The ramp starts muted; rampTick restores the volume through the applyVolume hook once
        // the ramp reaches 5000 Hz.
        setMainVolume(d, 0);
        // The streams sit at 100 Hz until the first tick sets 0 + 500 = 500 Hz.
        setRampFrequency(d, 100);
        startRamp(d, 0, false);
    } else if (rotates(v.platterState)) {
        v.platterState = 1;
        // The brake counts down from the native rate rounded to whole hertz, e.g. 44100.
        startRamp(d, static_cast<int>(std::lround(deck.freqRoot)), true);
    } else if (deck.streams.channel()) {
        v.platterState = 3;
        auto& engine = d.context.engine;
        const audio::Handle channel = deck.streams.channel();
        engine.setPosition(channel, engine.position(channel)); // drops what was buffered
        setMainVolume(d, 0);
        setRampFrequency(d, 100);
        deck::resumeDeck(d.context, deck);
        startRamp(d, 0, false);
    }
    d.context.refresh();
}

// Without a main channel the tick changes nothing and the timer keeps running; the heartbeat's
// watchdog comes back only once the ramp timer has stopped.
void rampTick(const VinylDeck& d) {
    DeckVinyl& v = d.vinyl;
    if (!d.deck.streams.channel()) return;
    d.context.heartbeat.stop();
    if (v.rampBraking) {
        v.rampFreq -= kRampStepHz;
        // A brake from 44100 Hz reaches 100 Hz after 88 steps; the next step gives −400, which is
        // set to 100 Hz and ends the brake.
        if (v.rampFreq <= 99) {
            v.rampFreq = 100;
            brakeEnded(d);
        }
    } else {
        v.rampFreq += kRampStepHz;
        // Counting up from 0 in 500 Hz steps meets 5000 exactly on the tenth tick, which is why
        // the test is an equality.
        if (v.rampFreq == 5000) call(d.context.hooks.applyVolume, d.deck);
        // Counting up towards 44100 Hz, tick 88 gives 44000 and tick 89 gives 44500, which is past
        // it: the timer stops and the frequency is set to 44100.
        if (v.rampFreq > d.deck.freqRoot) {
            v.rampTimer->stop();
            v.rampFreq = static_cast<int>(std::lround(d.deck.freqRoot));
            // Showing the current state (0 or 3) again starts the rotation timer.
            showPlatterState(d, v.platterState);
        }
    }
    setRampFrequency(d, float(v.rampFreq));
    if (!v.rampTimer->isActive()) d.context.heartbeat.enableWatchdog();
    d.context.refresh();
}

// The phase alternates between 0 and 3; the offset applies only on the phase 3 side and is 0 on
// the other.
void flipStrobe(DeckVinyl& v, float offset) {
    const bool wasOffset = v.strobePhase == 3;
    v.strobePhase = wasOffset ? 0 : 3;
    v.strobeOffset = wasOffset ? 0 : offset;
}

// The pitch bar's value serves as the interval in ms, never below kMinRotationMs: a pitch of 125
// turns the record every 125 ms. Nothing happens without a rotation timer.
void startRotation(const VinylDeck& d) {
    if (d.vinyl.rotationTimer)
        d.vinyl.rotationTimer->start(std::max(kMinRotationMs, d.pitch.platterPitch));
}

// Each tick turns 22.5°, 16 ticks to a full turn; past ±360 the angle wraps to ±22.5 rather than
// to 0.
void platterTick(const VinylDeck& d) {
    DeckVinyl& v = d.vinyl;
    if (!d.state.platterShown || !d.deck.streams.sounding()) return;
    flipStrobe(v, -5);
    if (!d.deck.reversePlaying) {
        v.platterAngle -= 22.5f;
        if (v.platterAngle < -360) v.platterAngle = -22.5f;
    } else {
        v.platterAngle += 22.5f;
        if (v.platterAngle > 360) v.platterAngle = 22.5f;
    }
    placeLabel(d, 343);
    followPosition(v, d.deck.positionFraction);
    v.redrawWanted = true;
    // The pitch bar sets the turning speed: the interval follows it from the next turn.
    const int interval = std::max(kMinRotationMs, d.pitch.platterPitch);
    // The timer is restarted only when the interval differs, since each start begins its countdown
    // again.
    if (v.rotationTimer->interval() != interval) v.rotationTimer->start(interval);
}

void followPosition(DeckVinyl& v, float positionFraction) {
    // The arm moves linearly from kArmAtStart at fraction 0 to kArmAtStart − kArmTravel at the
    // track's end.
    v.armAngle = kArmAtStart - positionFraction * kArmTravel;
}

void platterViewShown(const VinylDeck& d) {
    DeckVinyl& v = d.vinyl;
    if (d.deck.streams.channel() && v.platterState < 4) followPosition(v, d.deck.positionFraction);
    v.redrawWanted = true;
}

std::optional<std::string> platterHoverText(const VinylState& state, const deck::DeckState& deck,
                                            double radius) {
    // Scratch on any deck, not only this one, hides the hover time.
    for (const DeckVinyl& v : state.decks)
        if (v.scratchEnabled) return std::nullopt;
    if (!deck::fileExists(deck.filePath)) return std::nullopt;
    const std::optional<double> seconds = deck::platterHoverSeconds(radius, deck.lengthMs);
    if (!seconds || !deck::hoverTimeShown(*seconds, deck.lengthMs)) return std::nullopt;
    return deck::formatTime(*seconds);
}

bool needleDrop(const VinylDeck& d, int radius, NeedleButton button) {
    deck::DeckState& deck = d.deck;
    d.context.heartbeat.stop();
    // A press counts inside the groove (radius up to 154) or in the band from 155 to 167.
    const bool onRecord = radius <= kGrooveOuter || (radius >= 155 && radius <= 167);
    // Every return re-enables the heartbeat's watchdog that was stopped above.
    if (!deck::fileExists(deck.filePath) || !onRecord || deck.lengthMs <= 0) {
        d.context.heartbeat.enableWatchdog();
        return false;
    }
    const bool wasPlaying = deck.transport == deck::Transport::Playing;
    // The deck is prepared first so that a seek has a stream; if there is still no channel, a left
    // press moves nothing.
    if (!deck.streams.channel()) deck::prepareDeck(d.context, deck);
    // Radius 41 … 154 maps linearly from the end to the start: radius 97 gives 1 − 57 / 114 = 0.5,
    // and the 155 … 167 band gives 0.
    float fraction = 1; // the label: the end of the track
    if (radius > kGrooveOuter)
        fraction = 0;
    else if (radius > kGrooveInner)
        fraction = 1 - float(radius - kGrooveInner) / kGrooveSpan;
    // The right button sets only the mix point, and only inside the groove: presses on the band or
    // the label leave it.
    if (button == NeedleButton::Right) {
        if (radius > kGrooveInner && radius <= kGrooveOuter)
            points::setPointMs(deck, points::Point::Mix,
                               std::round(deck.lengthMs * double(fraction)));
    } else if (deck.streams.channel()) {
        deck.streams.seek(deck.lengthMs * double(fraction) / 1000.0);
        deck.positionFraction = fraction;
        followPosition(d.vinyl, fraction);
        // The hold timer starts only if the deck was playing before the drop; needleHeld then
        // pauses it.
        if (wasPlaying && d.vinyl.needleHold) d.vinyl.needleHold->start();
    }
    d.vinyl.redrawWanted = d.state.platterShown;
    d.context.heartbeat.enableWatchdog();
    d.context.refresh();
    return true;
}

void needleHeld(const VinylDeck& d) {
    if (d.deck.transport != deck::Transport::Playing) return;
    deck::pauseDeck(d.context, d.deck);
    // The flag lets needleLifted resume only a pause the hold made.
    d.vinyl.pausedByNeedle = true;
}

void needleLifted(const VinylDeck& d) {
    if (d.vinyl.needleHold) d.vinyl.needleHold->stop();
    // The flag is cleared as it is read, so a second lift does nothing.
    if (!std::exchange(d.vinyl.pausedByNeedle, false)) return;
    showPlatterState(d, 3);
    if (d.deck.transport != deck::Transport::Playing) deck::resumeDeck(d.context, d.deck);
}

void followTransport(const VinylDeck& d, deck::TransportEvent event) {
    using deck::TransportEvent;
    switch (event) {
    case TransportEvent::Played:
    case TransportEvent::Resumed:
        // A start already turning keeps its state, so a ramp the start control began is not
        // restarted.
        if (!rotates(d.vinyl.platterState))
            showPlatterState(d, event == TransportEvent::Played ? 0 : 3);
        break;
    case TransportEvent::Prepared:
        showPlatterState(d, 2);
        break;
    case TransportEvent::Paused:
        showPlatterState(d, 1);
        break;
    case TransportEvent::Stopped:
        if (d.vinyl.rampTimer) d.vinyl.rampTimer->stop(); // nothing is left to speed up
        showPlatterState(d, 4);
        break;
    }
}

void transportKey(const VinylDeck& d) {
    // Deck 2's key shows the record turning before the deck starts; the transport's own report
    // (followTransport) gives every other state.
    const deck::Transport transport = d.deck.transport;
    if (d.deck.id.platterBeforeTransport && transport != deck::Transport::Playing)
        showPlatterState(d, transport == deck::Transport::Paused ? 3 : 0);
    deck::toggleTransport(d.context, d.deck);
}

void platterLoading(const VinylDeck& d) {
    showPlatterState(d, 5);
}

void platterLoaded(const VinylDeck& d) {
    // The label goes back to a fixed place for the record at rest.
    d.vinyl.labelAt = {152, 180};
    showPlatterState(d, 4);
}

} // namespace corvala::vinyl
