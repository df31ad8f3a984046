#pragma once
// What the subsystems above the decks do when a deck changes. The decks call these at fixed
// points of their operations; one file, program/DeckEvents.cpp, fills every hook, in the order
// each subsystem answers. An empty hook does nothing. User-interface thread only.

#include <functional>
#include <utility>

namespace corvala::deck {

struct DeckState;

// What a transport operation did to a deck, told after the deck shows it.
enum class TransportEvent { Played, Prepared, Paused, Resumed, Stopped };

struct DeckHooks {
    // The volume the mixer gives the deck (fader times trim), and setting it on the deck's
    // channels unless the deck is muted.
    std::function<float(const DeckState&)> volume;
    std::function<void(DeckState&)> applyVolume;

    // The track's length is known (on load and when a channel opens): the automix places the
    // deck's mix-out point.
    std::function<void(DeckState&)> trackMeasured;
    // A new track is loading: effects and pitch back to neutral.
    std::function<void(DeckState&)> trackLoading;
    // A new track has loaded (its facts, points and texts are in place): the waveform starts
    // over for it.
    std::function<void(DeckState&)> trackLoaded;
    // A new channel is about to play or resume: effects, gain and pan on it.
    std::function<void(DeckState&)> channelReady;
    // A twin opened on the monitor device for a deck already playing: the effects that follow
    // the deck onto the monitor go on it.
    std::function<void(DeckState&)> monitorOpened;
    // The pitch and tempo back to neutral as a channel starts or stops.
    std::function<void(DeckState&)> pitchReset;
    // The deck paused or stopped: sweeps that run on its channel end.
    std::function<void(DeckState&)> channelHalted;
    // The track played to its end by itself, after channelHalted: a crossfade held by hand
    // whose songs have both ended goes on.
    std::function<void(DeckState&)> trackEnded;
    // A transport operation is done: the turntable takes the matching state. Stopped also
    // comes for a deck that had nothing to stop.
    std::function<void(DeckState&, TransportEvent)> transportChanged;

    // A seek set the play position: the turntable's arm moves over its groove.
    std::function<void(DeckState&)> positionSet;

    // Each heartbeat tick of a sounding deck, once its position is known, in this order.
    // `loop` returns true when it jumped back, which ends the deck's tick.
    std::function<bool(DeckState&, double positionSec)> loop;
    std::function<void(DeckState&)> automixTrigger;
    // The end of a tick that did not jump back: the time texts are up to date; the waveform
    // follows the play position and the meters read the stream.
    std::function<void(DeckState&)> positionTicked;

    // The big play button on a deck that is not paused: the turntable plays its reversed copy
    // when it shows the reverse control, and says so.
    std::function<bool(DeckState&)> playReversed;

    // The deck's level meters redraw; the automix spreads this over the ticks of its ramps.
    std::function<void(DeckState&)> drawMeters;
};

// Calls a hook when it is set.
template <typename Hook, typename... Args> void call(const Hook& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

} // namespace corvala::deck
