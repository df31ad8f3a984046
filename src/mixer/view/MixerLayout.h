#pragma once
// Where each control of the mixer panel sits. Slider tracks have exactly the lengths of their
// slider models, so a pointer offset along a track is a knob offset in the model.

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace corvala::mixer {

enum class Part {
    // Sliders.
    Fader,
    Trim,
    Pan,
    Gain,
    Crossfader,
    Master,
    SlideTime,
    // Labels and switches.
    LevelLabel,
    TrimLabel,
    Mute,
    Normalise,
    GainSwitch,
    PanReset,
    MasterLabel,
    MasterOut,
    PauseAll,
    MixButton,
    AutoSwitch,
    RandomSwitch,
    MixPause,
    SlideInstant,
    SlideMedium,
    SlideCustom,
};

struct Control {
    Part part;
    int deck; // 1 or 2 for a deck's control, 0 for the others
    QRect rect;
    QString name;
};

bool isSlider(Part part);
bool isVertical(Part part);

QSize mixerPanelSize();
const std::vector<Control>& mixerLayout();
// Where the two-digit custom slide time field sits.
QRect customFieldRect();
// Where the floating readout and the slide-time label appear.
QRect readoutRect();
QRect slideLabelRect();
// Where "1  >  2" or "1  <  2" shows while a mix runs, beside the crossfader.
QRect mixDirectionRect();

} // namespace corvala::mixer
