/*
 * Installs a deck's switched-on effects on its main channel and, while it is monitored, on its
 * monitor channel. Rotate, reverb and flanger are callbacks with their own state per channel, put
 * in through installDsp. Echo and chorus are the engine's effects with fixed parameters, put in
 * through installFx. Each apply removes the old instance before adding a new one, so it can be
 * called again after a toggle or on a new channel. toggleSwitch flips a switch's flag and then
 * applies it. The door and cut switches are refused when the equaliser cannot move.
 */
#include "fx/Effects.h"

#include "audio/AudioEngine.h"
#include "deck/DeckState.h"
#include "fx/Equaliser.h"
#include "fx/EqualiserMoves.h"
#include "fx/FalseSweep.h"

namespace corvala::fx {

namespace {

// Priorities given to the engine: rotate 2, reverb 1, flanger 0 among the callbacks, and 1 for the
// engine's effects.
constexpr int kRotatePriority = 2;
constexpr int kReverbPriority = 1;
constexpr int kFlangerPriority = 0;
constexpr int kLibraryFxPriority = 1;

// The same fixed parameters are used for every deck and both channels; nothing here changes them.
const audio::EchoParams kEcho{50, 50, 500, 500, 0};
const audio::ChorusParams kChorus{50, 10, 25, 0, 0, 16, 0};

// One callback on one channel: the old instance goes, then (switched on, with a channel) the
// state starts afresh and a new instance goes in. The state is touched only between the two.
template <typename State>
void installDsp(audio::AudioEngine& engine, audio::Handle channel, audio::Handle& dsp, bool on,
                State& state, void (*start)(State&), audio::DspCallback (*make)(State&),
                int priority) {
    // With no channel, the old handle is only dropped, not removed.
    if (dsp && channel) engine.removeDsp(channel, dsp); // a stale handle fails harmlessly
    // The handle is cleared even when the switch stays on, so a failed install leaves 0.
    dsp = 0;
    if (!on || !channel) return;
    // The state restarts only for a new instance, so a callback never starts with another's
    // leftovers.
    start(state);
    dsp = engine.setDsp(channel, make(state), priority);
}

// The main and monitor channel's pair of anything.
template <typename T> struct Pair { T main, monitor; };

// A monitor channel of 0 clears the monitor handle and installs nothing there.
template <typename State>
void installOnDeck(audio::AudioEngine& engine, Pair<audio::Handle> channels,
                   Pair<audio::Handle&> dsps, bool on, Pair<State&> states, void (*start)(State&),
                   audio::DspCallback (*make)(State&), int priority) {
    installDsp(engine, channels.main, dsps.main, on, states.main, start, make, priority);
    installDsp(engine, channels.monitor, dsps.monitor, on, states.monitor, start, make, priority);
}

void installFx(audio::AudioEngine& engine, audio::Handle channel, audio::Handle& fx, bool on,
               audio::EffectType type, const audio::EffectParams& params) {
    if (fx && channel) engine.removeFx(channel, fx);
    fx = 0;
    if (!on || !channel) return;
    fx = engine.setFx(channel, type, kLibraryFxPriority);
    // The parameters are set after the effect exists, on the returned handle.
    engine.setFxParameters(fx, params);
}

// The monitor channel, when the effects follow the deck onto it.
audio::Handle monitorOf(const deck::DeckState& deck) {
    // Returns 0 unless the deck is monitored, so those effects stay off the monitor channel.
    return deck.streams.monitoring() ? deck.streams.monitorChannel() : 0;
}

template <typename Fx> auto& switchField(Fx& fx, Switch which) {
    switch (which) {
    case Switch::False:
        return fx.falseOn;
    case Switch::Door:
        return fx.doorOn;
    case Switch::Rotate:
        return fx.rotateOn;
    case Switch::CutHigh:
        return fx.cutHighOn;
    case Switch::CutLow:
        return fx.cutLowOn;
    case Switch::Flanger:
        return fx.flangerOn;
    case Switch::Reverb:
        return fx.reverbOn;
    case Switch::Echo:
        return fx.echoOn;
    case Switch::Chorus:
    case Switch::Mono:
        break; // the deck's own option, never asked here
    }
    // Chorus ends up here and gives chorusOn; switchOn and toggleSwitch stop Mono before it
    // reaches this function.
    return fx.chorusOn;
}

void applySwitch(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx, Switch which) {
    switch (which) {
    case Switch::False:
        return applyFalse(engine, deck, fx);
    case Switch::Door:
        return applyDoor(engine, deck, fx);
    case Switch::Rotate:
        return applyRotate(engine, deck, fx);
    case Switch::CutHigh:
        return applyCutHigh(engine, deck, fx);
    case Switch::CutLow:
        return applyCutLow(engine, deck, fx);
    case Switch::Flanger:
        return applyFlanger(engine, deck, fx);
    case Switch::Reverb:
        return applyReverb(engine, deck, fx);
    case Switch::Echo:
        return applyEcho(engine, deck, fx);
    case Switch::Chorus:
        return applyChorus(engine, deck, fx);
    case Switch::Mono:
        return;
    }
}

// These three switches move the equaliser, so toggleSwitch checks canMoveEqualiser for them.
bool movesEqualiser(Switch which) {
    return which == Switch::Door || which == Switch::CutHigh || which == Switch::CutLow;
}

} // namespace

const char* switchLabel(Switch which) {
    static constexpr const char* labels[] = {"false",  "door",   "rotate", "cut hi", "cut low",
                                             "flange", "reverb", "echo",   "chorus", "mono"};
    // Indexed by the Switch value, so the array's order must follow the enum's.
    return labels[static_cast<int>(which)];
}

bool switchOn(const deck::DeckState& deck, const DeckFx& fx, Switch which) {
    // Mono is the deck's own flag, not one of the effect fields.
    if (which == Switch::Mono) return deck.mono;
    return switchField(fx, which);
}

void applyRotate(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    const audio::Handle channel = deck.streams.channel();
    // With no main channel, nothing is installed or removed, and the old handles are kept.
    if (!channel) return;
    installOnDeck(engine, {channel, monitorOf(deck)}, {fx.rotateDspMain, fx.rotateDspMonitor},
                  fx.rotateOn, {fx.rotateMain, fx.rotateMonitor}, startRotate, rotateCallback,
                  kRotatePriority);
}

void applyReverb(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    const audio::Handle channel = deck.streams.channel();
    if (!channel) return;
    installOnDeck(engine, {channel, monitorOf(deck)}, {fx.reverbDspMain, fx.reverbDspMonitor},
                  fx.reverbOn, {fx.reverbMain, fx.reverbMonitor}, startReverb, reverbCallback,
                  kReverbPriority);
}

void applyFlanger(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    const audio::Handle channel = deck.streams.channel();
    if (!channel) return;
    // The flanger follows the monitor channel whenever it exists.
    installOnDeck(engine, {channel, deck.streams.monitorChannel()},
                  {fx.flangerDspMain, fx.flangerDspMonitor}, fx.flangerOn,
                  {fx.flangerMain, fx.flangerMonitor}, startFlanger, flangerCallback,
                  kFlangerPriority);
}

void applyEcho(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    const audio::Handle channel = deck.streams.channel();
    if (!channel) return;
    installFx(engine, channel, fx.echoFxMain, fx.echoOn, audio::EffectType::Echo, kEcho);
    installFx(engine, monitorOf(deck), fx.echoFxMonitor, fx.echoOn, audio::EffectType::Echo, kEcho);
}

void applyChorus(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    const audio::Handle channel = deck.streams.channel();
    if (!channel) return;
    installFx(engine, channel, fx.chorusFxMain, fx.chorusOn, audio::EffectType::Chorus, kChorus);
    installFx(engine, monitorOf(deck), fx.chorusFxMonitor, fx.chorusOn, audio::EffectType::Chorus,
              kChorus);
}

void toggleSwitch(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx, Switch which) {
    if (which == Switch::Mono) return;
    // On a refusal the flag is not flipped, so the switch and its sound stay as they were.
    if (movesEqualiser(which) && !canMoveEqualiser(deck)) return;
    bool& on = switchField(fx, which);
    // The flag is flipped first, because the apply reads it.
    on = !on;
    applySwitch(engine, deck, fx, which);
}

// Only these five are put back; the false, door and cut switches are not touched here.
void reapplyDeckEffects(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    applyReverb(engine, deck, fx);
    applyRotate(engine, deck, fx);
    applyFlanger(engine, deck, fx);
    applyEcho(engine, deck, fx);
    applyChorus(engine, deck, fx);
}

void applyMonitorEffects(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    const audio::Handle monitor = monitorOf(deck);
    if (!monitor) return;
    installDsp(engine, monitor, fx.reverbDspMonitor, fx.reverbOn, fx.reverbMonitor, startReverb,
               reverbCallback, kReverbPriority);
    installDsp(engine, monitor, fx.rotateDspMonitor, fx.rotateOn, fx.rotateMonitor, startRotate,
               rotateCallback, kRotatePriority);
    // Reached only while monitoring, when monitorChannel() is the same channel as monitor.
    installDsp(engine, deck.streams.monitorChannel(), fx.flangerDspMonitor, fx.flangerOn,
               fx.flangerMonitor, startFlanger, flangerCallback, kFlangerPriority);
    installFx(engine, monitor, fx.echoFxMonitor, fx.echoOn, audio::EffectType::Echo, kEcho);
    installFx(engine, monitor, fx.chorusFxMonitor, fx.chorusOn, audio::EffectType::Chorus,
              kChorus);
}

void resetDeckEffectsOnLoad(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    // stopDoor always runs; the door's equaliser is restored only when the door was on.
    stopDoor(fx);
    if (!fx.doorOn) return;
    fx.doorOn = false;
    restoreDoorEq(engine, deck, fx);
}

} // namespace corvala::fx
