#include "mixer/view/MixerLayout.h"

#include "mixer/MixerGeometry.h"

namespace corvala::mixer {

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 296;
constexpr int kTop = 30;      // the top of the tall faders
constexpr int kStripLeft = 8; // the controls column of deck 1
constexpr int kFaderWidth = 40;
constexpr int kMasterWidth = 32;

// Deck 2's strip mirrors deck 1's about the panel's centre line.
QRect mirrored(const QRect& rect, int deck) {
    if (deck == 1) return rect;
    return QRect(kWidth - rect.x() - rect.width(), rect.y(), rect.width(), rect.height());
}

void addDeckStrip(std::vector<Control>& controls, int deck) {
    const QString n = QString::number(deck);
    const int x = kStripLeft + 6;
    const int faderX = 104;
    auto add = [&](Part part, QRect rect, const QString& name) {
        controls.push_back({part, deck, mirrored(rect, deck), name + n});
    };
    add(Part::Trim, QRect(x, kTop, 14, kTrimTrack), "trim");
    add(Part::TrimLabel, QRect(x + 18, kTop, 34, 14), "ltrim");
    add(Part::Normalise, QRect(x - 4, kTop + kTrimTrack + 6, 40, 16), "norm");
    add(Part::Pan, QRect(x, 148, kPanTrack, 14), "pan");
    add(Part::PanReset, QRect(x + kPanTrack + 2, 146, 16, 18), "panreset");
    add(Part::GainSwitch, QRect(x - 4, 168, 40, 16), "gain");
    add(Part::Gain, QRect(x, 188, kGainTrack, 14), "gainslider");
    add(Part::Mute, QRect(x - 4, 210, 40, 16), "mute");
    add(Part::Fader, QRect(faderX, kTop, kFaderWidth, kFaderTrack), "fader");
    add(Part::LevelLabel, QRect(faderX, kTop + kFaderTrack + 4, kFaderWidth, 16), "level");
}

std::vector<Control> buildLayout() {
    std::vector<Control> controls;
    addDeckStrip(controls, 1);
    addDeckStrip(controls, 2);
    const int centre = kWidth / 2;
    auto add = [&](Part part, QRect rect, const QString& name) {
        controls.push_back({part, 0, rect, name});
    };
    add(Part::Master, QRect(centre - kMasterWidth / 2, kTop, kMasterWidth, kFaderTrack), "master");
    add(Part::MasterLabel, QRect(centre - 20, kTop + kFaderTrack + 4, 40, 16), "lmaster");
    add(Part::MasterOut, QRect(centre - 36, 206, 34, 16), "out");
    add(Part::PauseAll, QRect(centre + 2, 206, 40, 16), "pause");
    add(Part::Crossfader, QRect(centre - kCrossTrack / 2, 230, kCrossTrack, 18), "crossfader");
    add(Part::MixButton, QRect(8, 230, 48, 20), "mix");
    add(Part::MixPause, QRect(60, 230, 40, 20), "mixpause");
    add(Part::AutoSwitch, QRect(kWidth - 100, 230, 42, 20), "auto");
    add(Part::RandomSwitch, QRect(kWidth - 54, 230, 46, 20), "rando");
    add(Part::SlideInstant, QRect(8, 266, 34, 18), "slide0");
    add(Part::SlideMedium, QRect(46, 266, 34, 18), "slide8");
    add(Part::SlideCustom, QRect(84, 266, 52, 18), "slidecustom");
    add(Part::SlideTime, QRect(176, 268, kSlideTrack, 14), "slidetime");
    return controls;
}

} // namespace

bool isSlider(Part part) {
    return part <= Part::SlideTime;
}

bool isVertical(Part part) {
    return part == Part::Fader || part == Part::Trim || part == Part::Master;
}

QSize mixerPanelSize() {
    return {kWidth, kHeight};
}

const std::vector<Control>& mixerLayout() {
    static const std::vector<Control> controls = buildLayout();
    return controls;
}

QRect customFieldRect() {
    return QRect(140, 265, 30, 20);
}

QRect readoutRect() {
    return QRect(kWidth / 2 - 62, 4, 124, 20);
}

QRect slideLabelRect() {
    return QRect(176, 250, kSlideTrack, 16);
}

} // namespace corvala::mixer
