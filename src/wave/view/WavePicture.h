#pragma once
// The still parts of a deck's waveform, drawn once into a picture that the strips copy to the
// screen until something they show changes: the background, the bars of the scanned columns,
// the point markers and their labels. Each picture is described by a comparable value, so a
// strip knows when its picture is out of date by comparing the description.

#include "wave/WaveGeometry.h"

#include <QPixmap>

#include <string>

namespace corvala::wave {

class WaveScan;

// Where the markers stand, as track fractions; 0 (or below) is no marker.
struct Markers {
    float mixOut = 0, loopStart = 0, loopEnd = 0;
    float position = 0; // shown only while the deck does not play
    bool operator==(const Markers&) const = default;
};

// What one deck's strip looks like, whatever part of the zoomed track it covers.
struct WaveLook {
    const WaveScan* scan = nullptr;
    int entries = 0;       // how far the scan had got
    unsigned revision = 0; // the deck's wave revision
    int deck = 1;
    bool playing = false, gradient = true, showWave = true;
    bool drawBars = false; // a scan to draw, the waveform on and no load under way
    Markers markers;
    bool operator==(const WaveLook&) const = default;
};

// The main strip's picture: pixels [0, width) of it are x = 0 … width - 1 of `geometry`.
struct StripPicture {
    WaveLook look;
    StripGeometry geometry;
    int width = 0, height = 0;
    qreal pixelRatio = 1;
    std::string mixLabel, loopStartLabel, loopEndLabel;
    bool operator==(const StripPicture&) const = default;
};

QPixmap drawStripPicture(const StripPicture& picture);

// The overview's bars and markers over the whole track, on a transparent ground: the strip's
// visible part moves under them with every scroll, so the overview paints that itself.
struct OverviewPicture {
    WaveLook look;
    int width = 0, height = 0;
    qreal pixelRatio = 1;
    bool operator==(const OverviewPicture&) const = default;
};

QPixmap drawOverviewPicture(const OverviewPicture& picture);

} // namespace corvala::wave
