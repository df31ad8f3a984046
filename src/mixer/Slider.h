#pragma once
// A slider as the mixer keeps it: a track, a knob on it, and the knob's offset along the track
// (from the top for a vertical slider, from the left for a horizontal one). The offset is the
// stored state; every level is derived from it when it is used, so the picture on screen and
// the sound always agree to the pixel. Sizes are in pixels and are the widget's own.

namespace corvala::mixer {

// How a knob that was moved comes to rest.
enum class Settle {
    Snap,  // within 2 pixels of an end: at the end (faders, trim, master, crossfader clicks)
    Clamp, // only kept on the track (crossfader drags, pan, gain)
};

// Rounding to the nearest integer, halves to even, as the mixer's readouts and knobs use it.
int roundEven(double value);

struct Slider {
    int trackLength = 0; // along the slider's axis
    int knobLength = 0;
    int offset = 0; // the knob's top (vertical) or left edge (horizontal)
    int grab = 0;   // where inside the knob the pointer took hold of it

    int travel() const { return trackLength - knobLength; }
    // Vertical sliders: 1 at the top, 0 at the bottom.
    double level() const { return travel() > 0 ? 1.0 - double(offset) / travel() : 0.0; }
    // Horizontal sliders: 0 at the left, 1 at the right.
    double value() const { return travel() > 0 ? double(offset) / travel() : 0.0; }
    int percent() const { return roundEven(level() * 100.0); }

    void settle(Settle rule);
    void place(int newOffset, Settle rule);
    void pressKnob(int pointer) { grab = pointer - offset; }
    void dragTo(int pointer, Settle rule) { place(pointer - grab, rule); }
    // A click on the track (or on what lies on it) centres the knob on the click.
    void clickTrack(int pointer, Settle rule) { place(pointer - knobLength / 2, rule); }
    // The lit strip below a vertical knob.
    int fillLength() const { return trackLength - offset - 2; }
};

} // namespace corvala::mixer
