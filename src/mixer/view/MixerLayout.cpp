#include "mixer/view/MixerLayout.h"

#include "mixer/MixerGeometry.h"

namespace corvala::mixer {

namespace {

// Small enough that both decks, the mixer and the monitor strip share a 1366 × 768 screen: the
// deck strips hug their faders ("norm" beside the trim it sets), and the automix switches sit on
// the row of "out" and "pause" so the crossfader shares its row only with the mix direction.
constexpr int kWidth = 336;
constexpr int kHeight = 278;
constexpr int kTop = 30;      // the top of the tall faders
constexpr int kStripLeft = 8; // the controls column of deck 1
constexpr int kFaderLeft = 102;
constexpr int kFaderWidth = 40;
constexpr int kMasterWidth = 32;
constexpr int kSwitchHeight = 18; // the smallest a switch may be and still be hit at once
constexpr int kSwitchRow = 204;   // mix, hold, out, pause, auto, rando
constexpr int kCrossRow = 228;
constexpr int kSlideRow = 252;

// Deck 2's strip mirrors deck 1's about the panel's centre line.
QRect mirrored(const QRect& rect, int deck) {
    if (deck == 1) return rect;
    return QRect(kWidth - rect.x() - rect.width(), rect.y(), rect.width(), rect.height());
}

void addDeckStrip(std::vector<Control>& controls, int deck) {
    const QString n = QString::number(deck);
    const int x = kStripLeft + 6;
    auto add = [&](Part part, QRect rect, const QString& name) {
        controls.push_back({part, deck, mirrored(rect, deck), name + n});
    };
    add(Part::Trim, QRect(x, kTop, 14, kTrimTrack), "trim");
    add(Part::TrimLabel, QRect(x + 18, kTop, 34, 14), "ltrim");
    add(Part::Normalise, QRect(x + 18, kTop + 22, 40, kSwitchHeight), "norm");
    add(Part::Pan, QRect(x, 130, kPanTrack, 14), "pan");
    add(Part::PanReset, QRect(x + kPanTrack + 2, 128, 16, 18), "panreset");
    add(Part::GainSwitch, QRect(x - 4, 150, 40, kSwitchHeight), "gain");
    add(Part::Mute, QRect(x + 40, 150, 40, kSwitchHeight), "mute");
    add(Part::Gain, QRect(x, 172, kGainTrack, 14), "gainslider");
    add(Part::Fader, QRect(kFaderLeft, kTop, kFaderWidth, kFaderTrack), "fader");
    add(Part::LevelLabel, QRect(kFaderLeft, kTop + kFaderTrack + 4, kFaderWidth, 16), "level");
}

void addAutomixControls(std::vector<Control>& controls) {
    auto add = [&](Part part, QRect rect, const QString& name) {
        controls.push_back({part, 0, rect, name});
    };
    add(Part::MixButton, QRect(kStripLeft, kSwitchRow, 44, 20), "mix");
    add(Part::MixPause, QRect(kStripLeft + 48, kSwitchRow, 40, 20), "mixpause");
    add(Part::AutoSwitch, QRect(kWidth - kStripLeft - 88, kSwitchRow, 40, 20), "auto");
    add(Part::RandomSwitch, QRect(kWidth - kStripLeft - 44, kSwitchRow, 44, 20), "rando");
    add(Part::SlideInstant, QRect(kStripLeft, kSlideRow, 32, kSwitchHeight), "slide0");
    add(Part::SlideMedium, QRect(kStripLeft + 35, kSlideRow, 32, kSwitchHeight), "slide8");
    add(Part::SlideCustom, QRect(kStripLeft + 70, kSlideRow, 48, kSwitchHeight), "slidecustom");
    add(Part::SlideTime, QRect(kWidth - kStripLeft - kSlideTrack, kSlideRow + 2, kSlideTrack, 14),
        "slidetime");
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
    add(Part::MasterOut, QRect(centre - 36, kSwitchRow, 34, kSwitchHeight), "out");
    add(Part::PauseAll, QRect(centre + 2, kSwitchRow, 40, kSwitchHeight), "pause");
    add(Part::Crossfader, QRect(centre - kCrossTrack / 2, kCrossRow, kCrossTrack, 18),
        "crossfader");
    addAutomixControls(controls);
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
    return QRect(kStripLeft + 122, kSlideRow - 1, 30, 20);
}

QRect readoutRect() {
    return QRect(kWidth / 2 - 62, 4, 124, 20);
}

QRect mixDirectionRect() {
    return QRect(kStripLeft, kCrossRow + 3, 76, 13);
}

QRect slideLabelRect() {
    return QRect(kWidth - kStripLeft - kSlideTrack, kSlideRow - 17, kSlideTrack, 16);
}

} // namespace corvala::mixer
