#pragma once
// Playing the jingle pads over the mix. A pad's stream plays on the output device beside the
// decks; faders, crossfader and automix never touch it. Pads are numbered 1 to 7.

#include "jingles/JingleState.h"

#include <string>

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::jingles {

// The pad's caption and hint, as its label shows them.
std::string padCaption(int pad);
std::string padHint(int pad);

// Each pad's file: exeFolder + "jingle/jingle<n>.mp3" when it exists, else none.
void initJingles(JingleState& state, const std::string& exeFolder);

// Plays the pad from its start; a pad already sounding starts again. A missing or unreadable
// file plays nothing and says nothing.
void playJingle(audio::AudioEngine& engine, JingleState& state, int pad);

// Every sounding pad at the slider's level, or silent while muted.
void applyJingleVolume(audio::AudioEngine& engine, const JingleState& state);
void toggleJingleMute(audio::AudioEngine& engine, JingleState& state);

// Moves the slider's knob (clamped to the track, snapping to the ends within 2 pixels) and
// applies the level it gives.
void setJingleSlider(audio::AudioEngine& engine, JingleState& state, int top);

// The knob where the settings file left it; a negative top (not saved) keeps it where it is.
void restoreJingleSlider(audio::AudioEngine& engine, JingleState& state, int savedTop);

// The user's own file for the pad, until the program ends. Nothing plays.
void chooseJingleFile(JingleState& state, int pad, const std::string& file);

// Pad 2 once at start-up, fading in to a quarter of full volume, whatever the slider says.
void playWelcomeJingle(audio::AudioEngine& engine, JingleState& state);

} // namespace corvala::jingles
