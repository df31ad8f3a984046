/*
 * Keeps the seven jingle pads' streams on the audio engine. Each play frees the pad's old stream,
 * opens a fresh auto-freeing stream of its file, sets the shared volume and then starts it. The
 * slider and the mute switch both change the state and then call applyJingleVolume, which sets the
 * volume of every pad that has a stream. The welcome jingle sets its own volume and fade and does
 * not go through that function. Pads are numbered from 1 in every public call, and padOf maps them
 * to the array.
 */
#include "jingles/Jingles.h"

#include "audio/AudioEngine.h"

#include <algorithm>
#include <filesystem>

namespace corvala::jingles {

namespace {

constexpr float kWelcomeVolume = 0.25f;
constexpr int kWelcomeFadeMs = 1000;
// Knob tops within this many pixels of either end snap to that end: with kSliderRange 104, a top
// of 1 becomes 0 and a top of 103 becomes 104.
constexpr int kSnapPixels = 2;

// This does no range check. Callers test validPad first, except playWelcomeJingle, which always
// uses pad 2.
JinglePad& padOf(JingleState& state, int pad) {
    return state.pads[static_cast<std::size_t>(pad - 1)];
}

bool validPad(int pad) {
    return pad >= 1 && pad <= kJinglePads;
}

// Clearing the handle after the free stops applyJingleVolume from touching this pad until it plays
// again.
void freeStream(audio::AudioEngine& engine, JinglePad& pad) {
    if (!pad.stream) return;
    engine.stopChannel(pad.stream);
    engine.streamFree(pad.stream); // fails harmlessly when the stream freed itself at its end
    pad.stream = 0;
}

// A new stream of the pad's file, or 0 when there is none to play.
audio::Handle openPad(audio::AudioEngine& engine, const JinglePad& pad) {
    std::error_code error;
    // The error_code overload keeps a path the filesystem cannot inspect from throwing; such a
    // path counts as no file.
    if (pad.file.empty() || !std::filesystem::is_regular_file(pad.file, error)) return 0;
    // With auto-free, the engine may release the stream when it ends, but the handle stays in the
    // pad until its next play frees it again.
    return engine.streamCreateFile(pad.file, audio::kSampleFloat | audio::kStreamAutoFree);
}

} // namespace

std::string padCaption(int pad) {
    // Seven characters each: "f10" and "f11" leave room for one letter less.
    static constexpr const char* kCaptions[kJinglePads] = {
        "f5:jin1", "f6:jin2", "f7:jin3", "f8:jin4", "f9:jin5", "f10:ji6", "f11:ji7"};
    // An out-of-range pad gives an empty caption instead of indexing outside kCaptions.
    return validPad(pad) ? kCaptions[pad - 1] : "";
}

std::string padHint(int pad) {
    // Pad n names key f(n+4), so pad 1 gives f5 and pad 7 gives f11. Unlike padCaption, the pad
    // number is not checked.
    return "Click to play jingle (key f" + std::to_string(pad + 4) +
           ")\nRight click or [Ctrl]+click to choose  your custom Jingle";
}

void initJingles(JingleState& state, const std::string& exeFolder) {
    for (int pad = 1; pad <= kJinglePads; ++pad) {
        const std::string file = exeFolder + "jingle/jingle" + std::to_string(pad) + ".mp3";
        std::error_code error;
        // Every pad is reset, so a missing default file clears any file chosen earlier back to
        // empty.
        padOf(state, pad).file = std::filesystem::is_regular_file(file, error) ? file : "";
    }
}

void playJingle(audio::AudioEngine& engine, JingleState& state, int pad) {
    if (!validPad(pad)) return;
    JinglePad& chosen = padOf(state, pad);
    // Freeing first is what restarts a pad that is already sounding, instead of layering a second
    // copy over it.
    freeStream(engine, chosen);
    chosen.stream = openPad(engine, chosen);
    if (!chosen.stream) return;
    // The volume is set before play, so the jingle never starts at the stream's default level.
    applyJingleVolume(engine, state);
    engine.play(chosen.stream);
}

void applyJingleVolume(audio::AudioEngine& engine, const JingleState& state) {
    const float volume = state.jingleMuted ? 0.0f : state.jingleLevel;
    for (const JinglePad& pad : state.pads)
        if (pad.stream) engine.setAttribute(pad.stream, audio::Attribute::Volume, volume);
}

void toggleJingleMute(audio::AudioEngine& engine, JingleState& state) {
    state.jingleMuted = !state.jingleMuted;
    applyJingleVolume(engine, state);
}

void setJingleSlider(audio::AudioEngine& engine, JingleState& state, int top) {
    if (top < kSnapPixels) top = 0;
    if (top > kSliderRange - kSnapPixels) top = kSliderRange;
    state.sliderTop = top;
    // A top of 0 gives level 1.0 and kSliderRange gives 0.0. For example, a top of 52 gives 1 −
    // 52/104 = 0.5.
    state.jingleLevel = 1.0f - static_cast<float>(top) / kSliderRange;
    applyJingleVolume(engine, state);
}

void restoreJingleSlider(audio::AudioEngine& engine, JingleState& state, int savedTop) {
    // A saved value past either end goes through the same snapping, so it lands on that end of the
    // track.
    if (savedTop >= 0) setJingleSlider(engine, state, savedTop);
}

void chooseJingleFile(JingleState& state, int pad, const std::string& file) {
    // An empty name, as a cancelled dialog gives, leaves the pad's file unchanged.
    if (validPad(pad) && !file.empty()) padOf(state, pad).file = file;
}

void playWelcomeJingle(audio::AudioEngine& engine, JingleState& state) {
    JinglePad& welcome = padOf(state, 2);
    freeStream(engine, welcome);
    welcome.stream = openPad(engine, welcome);
    if (!welcome.stream) return;
    // The stream starts silent and slides up, ignoring jingleLevel. Any applyJingleVolume call
    // during the fade sets pad 2 to the slider's level too.
    engine.setAttribute(welcome.stream, audio::Attribute::Volume, 0.0f);
    engine.play(welcome.stream);
    engine.slideAttribute(welcome.stream, audio::Attribute::Volume, kWelcomeVolume, kWelcomeFadeMs);
}

} // namespace corvala::jingles
