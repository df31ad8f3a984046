#pragma once
// The deck's 15-band equaliser: 15 parametric-equaliser bands of the engine on the deck's main
// channel (never the monitor or reversed channel), set by sliders 0..30 where 15 is flat; its
// switch ("Activated equalizer"), "reset", and the positions a preset carries.
// User-interface thread only.

#include "fx/FxState.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace corvala::fx {

inline constexpr const char* kEqualiserSwitchHint = "Activated equalizer";
inline constexpr const char* kResetHint = "Reset to flat equalizer";

struct Band {
    float centreHz;
    const char* label; // under the slider
};
const std::array<Band, kBands>& bands();

// A slider position as the band's gain in dB and as the label above the slider.
float bandGainDb(int position);
std::string gainLabel(int position);

// Stores the band's position (held within 0..30) and sets the gain of the band installed on
// the main channel. While the equaliser is off only the position changes; the next install
// uses it. `band` counts from 0.
void setBandPosition(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx, int band,
                     int position);
void setEqualiserOn(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx, bool on);
// Removes the bands and installs 15 new ones at the stored positions (only with a channel).
void installEqualiser(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);
// After Play, Resume or a stream swap: the bands again on the new channel when switched on.
void reinstallEqualiser(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);
// "reset": fresh bands when switched on, and every slider back to flat.
void resetEqualiser(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx);

// The 15 positions as a preset holds them: each followed by ";".
std::string positionsText(const std::array<int, kBands>& positions);
// The positions of a values text: its first 15 ";"-separated fields, each a whole number
// 0..30; nothing when a field is missing or is not one.
std::optional<std::array<int, kBands>> positionsFrom(std::string_view values);
// Sets the bands to the preset's positions; the switch stays as it is. False (nothing set)
// when the values are not 15 positions.
bool applyPreset(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx,
                 const EqPreset& preset);

} // namespace corvala::fx
