#pragma once
// The deck's effect switches and the effects they install: the program's own callbacks
// (rotate, reverb, flanger) and the engine's echo and chorus, on the deck's main channel and,
// as each effect says, its monitor channel; never on the reversed channel. Installing an effect
// first removes the instance already there, so a channel never carries two of one effect.
// Operations take the engine, the deck and the deck's effects. User-interface thread only.

#include "fx/FxState.h"

namespace corvala::fx {

// The ten switches of a deck's effect panel ("mono" is the deck's own load option).
enum class Switch { False, Door, Rotate, CutHigh, CutLow, Flanger, Reverb, Echo, Chorus, Mono };
// The switch's label text.
const char* switchLabel(Switch which);
// Whether the switch is on ("mono" reads the deck).
bool switchOn(const deck::DeckState& deck, const DeckFx& fx, Switch which);

// Install or remove the effect according to its switch; nothing while the deck has no main
// channel, so a switch set on a stopped deck takes effect when the deck plays.
void applyRotate(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);
void applyReverb(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);
void applyFlanger(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);
void applyEcho(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);
void applyChorus(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);

// Flips a switch and applies it. "mono" is not handled here (it reloads the deck: the deck's
// toggleMono); the door and the cuts refuse, and stay as they are, while the deck's file is
// missing or it has no main channel.
void toggleSwitch(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx, Switch which);

// A channel is ready to play or resume, or has replaced the deck's channel: reverb, rotate,
// flanger, echo and chorus installed again, in that order. The gain and pan follow (the
// mixer), then the rate sweep unless fast play is held (applyFalse), then the equaliser
// (reinstallEqualiser).
void reapplyDeckEffects(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);
// A twin opened on the monitor device mid-song: the effects that follow the deck onto the
// monitor (reverb, rotate, flanger, echo, chorus) go on it, each from its start; the main
// channel's instances play on untouched.
void applyMonitorEffects(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);
// A new track loads: the door stops and, if it was on, is switched off and the equaliser it
// saved comes back.
void resetDeckEffectsOnLoad(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);

} // namespace corvala::fx
