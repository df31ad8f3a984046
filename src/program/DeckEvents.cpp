// What happens, subsystem by subsystem and in order, when a deck changes. The deck operations
// (deck/) call their hooks at fixed points; this file alone fills them, so the order below is
// the order the program runs, whatever order the states were built in.
//
//   deck event       hook              what runs, in order
//   load             trackLoading      vinyl: drop the reversed copy, platter to rest;
//                                      fx: effects to neutral; tempo: abort a running change
//                    trackMeasured     automix: place the mix-out point
//                    trackLoaded       wave: the waveform starts over; vinyl: arm on the record;
//                                      analysis: the track's tempo, known or queued
//   play             trackMeasured     automix: place the mix-out point
//                    channelReady      fx: effects again; mixer: gain, pan, monitor volume;
//                                      fx: rate sweep (unless fast play held), equaliser
//                    pitchReset        tempo: abort a running change, pitch and tempo neutral;
//                                      vinyl: the reversed streams go with the old pitch
//                    transportChanged  vinyl: the platter follows (Played or Prepared)
//   resume           channelReady      as for play
//                    transportChanged  vinyl: the platter follows (Resumed)
//   pause            channelHalted     wave: the level meter clears; fx: the rate sweep ends
//                    transportChanged  vinyl: the platter follows (Paused)
//   stop             channelHalted     as for pause
//                    pitchReset        as for play
//                    transportChanged  vinyl: the platter follows (Stopped)
//   seek             positionSet       vinyl: the arm moves over its groove
//   heartbeat tick   loop              points: jump back at a loop's end (ends the tick)
//                    automixTrigger    automix: the mix starts at the mix-out point
//                    positionTicked    wave: follow the play position, then the meters
//   track end        channelHalted     as for pause (the deck shows it ended)
//                    trackEnded        automix: a held crossfade one of whose songs ended goes on
//   tempo swap       channelReady      as for play, then volume on the new channel;
//                    trackMeasured     automix: the mix-out point of the stretched length;
//                    fileSwapped       wave: scan the stretched file
//   monitor on       monitorOpened     fx: the monitor's effects on the twin opened mid-song
//   direction change applyVolume       mixer: the level moves to the stream that now sounds
//   any level change volume, applyVolume  mixer: fader times trim on the deck's channels
//   big play button  playReversed      vinyl: the reverse control plays the reversed copy
//   crossfade tick   drawMeters        wave: the meters, spread over the ramp's ticks

#include "program/DeckEvents.h"

#include "automix/Automix.h"
#include "automix/AutomixTriggers.h"
#include "automix/SlideTime.h"
#include "fx/Effects.h"
#include "fx/Equaliser.h"
#include "fx/FalseSweep.h"
#include "mixer/DeckVolume.h"
#include "mixer/GainStage.h"
#include "mixer/MonitorVolume.h"
#include "mixer/Pan.h"
#include "points/Loop.h"
#include "program/AnalysisWiring.h"
#include "program/DeckMeters.h"
#include "program/DeckWaveWiring.h"
#include "program/Program.h"
#include "program/ScrollFollow.h"
#include "tempo/Pitch.h"
#include "tempo/TempoChange.h"
#include "vinyl/Platter.h"
#include "vinyl/Scratch.h"

namespace corvala::program {

namespace {

void trackLoading(Program& p, deck::DeckState& deck) {
    vinyl::abandonReverseCopy(p.turntableOf(deck));
    vinyl::platterLoading(p.turntableOf(deck));
    fx::resetDeckEffectsOnLoad(p.engine, deck, p.effects.deck(deck.id.number));
    tempo::abortTempoChange(p, p.tempoState, deck);
}

void trackLoaded(Program& p, deck::DeckState& deck) {
    resetDeckWave(p, deck);
    vinyl::platterLoaded(p.turntableOf(deck));
    analyseLoadedTrack(p, deck);
}

void channelReady(Program& p, deck::DeckState& deck) {
    fx::DeckFx& effects = p.effects.deck(deck.id.number);
    fx::reapplyDeckEffects(p.engine, deck, effects);
    mixer::applyGain(p, deck);
    mixer::applyPan(p, deck);
    mixer::applyMonitorVolume(p, deck);
    if (!deck.fastPlay) fx::applyFalse(p.engine, deck, effects);
    fx::reinstallEqualiser(p.engine, deck, effects);
}

void channelHalted(Program& p, deck::DeckState& deck) {
    clearDeckMeter(p, deck);
    fx::stopFrequencySlide(p.effects.deck(deck.id.number));
}

void pitchReset(Program& p, deck::DeckState& deck) {
    tempo::abortTempoChange(p, p.tempoState, deck);
    tempo::resetPitchAndTempo(p.tempoState.pitchOf(deck), deck);
    // The channel opened anew plays at its own rate; the reversed copy, kept, must too.
    tempo::setReversedFrequency(p, deck, 0);
    vinyl::reverseStreamsGone(p.turntableOf(deck));
}

void positionTicked(Program& p, deck::DeckState& deck) {
    followPlayPosition(p, deck);
    drawTickMeters(p, deck);
}

} // namespace

void wireDeckEvents(Program& p) {
    deck::DeckHooks& hooks = p.hooks;
    using deck::DeckState;
    hooks.volume = [&p](const DeckState& deck) { return mixer::deckVolume(p, deck); };
    hooks.applyVolume = [&p](DeckState& deck) { mixer::applyDeckVolume(p, deck); };
    hooks.trackMeasured = [&p](DeckState& deck) { automix::placeMixOut(p, deck); };
    hooks.trackLoading = [&p](DeckState& deck) { trackLoading(p, deck); };
    hooks.trackLoaded = [&p](DeckState& deck) { trackLoaded(p, deck); };
    hooks.channelReady = [&p](DeckState& deck) { channelReady(p, deck); };
    hooks.pitchReset = [&p](DeckState& deck) { pitchReset(p, deck); };
    hooks.monitorOpened = [&p](DeckState& deck) {
        fx::applyMonitorEffects(p.engine, deck, p.effects.deck(deck.id.number));
    };
    hooks.channelHalted = [&p](DeckState& deck) { channelHalted(p, deck); };
    hooks.trackEnded = [&p](DeckState&) { automix::releaseSpentHold(p); };
    hooks.transportChanged = [&p](DeckState& deck, deck::TransportEvent event) {
        vinyl::followTransport(p.turntableOf(deck), event);
    };
    hooks.positionSet = [&p](DeckState& deck) {
        vinyl::followPosition(p.vinyl.of(deck), deck.positionFraction);
    };
    hooks.loop = points::checkLoop;
    hooks.automixTrigger = [&p](DeckState& deck) { automix::checkAutomixTriggers(p, deck); };
    hooks.positionTicked = [&p](DeckState& deck) { positionTicked(p, deck); };
    hooks.playReversed = [&p](DeckState& deck) { return vinyl::playReversed(p.turntableOf(deck)); };
    hooks.drawMeters = [&p](DeckState& deck) { drawMixMeters(p, deck); };
    p.tempoState.fileSwapped = [&p](DeckState& deck, const std::string& path) {
        showSwappedFile(p, deck, path);
    };
}

} // namespace corvala::program
