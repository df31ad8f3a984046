/*
 * Draws and drives a fixed-size strip of four vertical sliders (both deck monitors, the master
 * monitor and the microphone) with five toggle switches below them. Everything comes from one
 * static table of MonitorControl entries. Hit testing, painting, tooltips and name lookup all walk
 * that table, and sliderOf tells sliders, which point into the shared MixerState, from switches. A
 * press on a slider sets held_ and holds the knob, and moves drag that slider until the release
 * clears held_. refresh repaints only when a text snapshot of the state differs from the one taken
 * at the last paint.
 */
#include "mixer/view/MonitorPanel.h"

#include "mixer/KnobHold.h"
#include "mixer/Microphone.h"
#include "mixer/MonitorMix.h"
#include "mixer/view/MixerPainter.h"
#include "program/Program.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <array>

namespace corvala::mixer {

namespace {
// Four columns just wide enough for a fader's readout and a switch's word.
constexpr int kColumn = 30, kLeft = 6, kWidth = 2 * kLeft + 4 * kColumn, kHeight = 278, kTop = 30;
// The first three kinds are sliders and the other four are switches; sliderOf and pressSwitch rely
// on that split.
enum class Kind { DeckMonitor, MasterMonitor, Mic, MonitorOut, FollowMix, MonitorMute, MicMute };
} // namespace

// Deck is 1 or 2 for per-deck controls and 0 otherwise. Name is what controlRect looks up, text is
// the switch caption and hint the tooltip; text and hint are empty for sliders.
struct MonitorControl {
    Kind kind;
    int deck;
    QRect rect;
    QString name, text, hint;
};

namespace {
// Tracks are 16 pixels wide and centred in their 30-pixel column. Column 1 gives x = 6 + 30 + 7 =
// 43; the track runs down from kTop for kMonitorTrack pixels.
QRect track(int column) {
    return QRect(kLeft + column * kColumn + (kColumn - 16) / 2, kTop, 16, kMonitorTrack);
}
// Switch cells fill their column less one pixel on each side and are 18 high. For example, column
// 2 at y 140 gives x 67 and width 28.
QRect below(int column, int y) {
    return QRect(kLeft + column * kColumn + 1, y, kColumn - 2, 18);
}

// The columns: deck 1's monitor, deck 2's, the master monitor, the microphone.
const std::array<MonitorControl, 9>& controls() {
    // The table is built once and lives for the whole program, so held_ and the pointers controlAt
    // returns stay valid between events.
    static const std::array<MonitorControl, 9> all{{
        {Kind::DeckMonitor, 1, track(0), "mon1", "", ""},
        {Kind::DeckMonitor, 2, track(1), "mon2", "", ""},
        {Kind::MasterMonitor, 0, track(2), "mastermon", "", ""},
        {Kind::Mic, 0, track(3), "mic", "", ""},
        {Kind::MonitorMute, 1, below(0, 140), "lmutmon1", "1", "Mute monitor for player 1"},
        {Kind::MonitorMute, 2, below(1, 140), "lmutmon2", "2", "Mute monitor for player 2"},
        {Kind::MonitorOut, 0, below(2, 140), "lmon", "mon", "Mute/enable Monitor (headphone)"},
        {Kind::MicMute, 0, below(3, 140), "lin", "in", "Mute/enable Input (Mic or Aux)"},
        {Kind::FollowMix, 0, below(2, 164), "lmixmon", "mix", "Listen to the mix output"},
    }};
    return all;
}
} // namespace

MonitorPanel::MonitorPanel(program::Program& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("Panelmonitor");
    // The panel has a fixed 132 by 278 size (2 * 6 + 4 * 30 wide), matching the table's hard-coded
    // rectangles.
    setFixedSize(sizeHint());
}

QSize MonitorPanel::sizeHint() const {
    return {kWidth, kHeight};
}

QRect MonitorPanel::controlRect(const QString& name) const {
    // This is a linear search by name; an unknown name gives a null QRect.
    for (const MonitorControl& control : controls())
        if (control.name == name) return control.rect;
    return {};
}

const MonitorControl* MonitorPanel::controlAt(const QPoint& point) const {
    for (const MonitorControl& control : controls())
        if (control.rect.adjusted(-2, -2, 2, 2).contains(point)) return &control;
    return nullptr;
}

// Switch kinds return null, which is how every caller tells a switch from a slider.
Slider* MonitorPanel::sliderOf(const MonitorControl& control) const {
    MixerState& mixer = context_.mixer;
    switch (control.kind) {
    case Kind::DeckMonitor:
        return &mixer.deck(control.deck).monitor;
    case Kind::MasterMonitor:
        return &mixer.masterMonitor;
    case Kind::Mic:
        return &mixer.mic;
    default:
        return nullptr;
    }
}

void MonitorPanel::mousePressEvent(QMouseEvent* event) {
    const MonitorControl* control = controlAt(event->position().toPoint());
    if (!control) return;
    Slider* slider = sliderOf(*control);
    if (!slider) {
        // Switches act at once and are never held, so moves and releases after them do nothing.
        pressSwitch(*control);
        return;
    }
    // The monitor sliders act only while a monitor device is open; the microphone always.
    if (control->kind != Kind::Mic && !context_.mixer.monitorDeviceReady) return;
    // The offset is measured from the track top, in the same coordinate as slider->offset. With
    // the knob at 40 and knobLength 12, a press at 45 grabs the knob and a press at 60 clicks the
    // track with Snap.
    const int offset = event->position().toPoint().y() - control->rect.top();
    if (offset >= slider->offset && offset < slider->offset + slider->knobLength)
        slider->pressKnob(offset);
    else
        slider->clickTrack(offset, Settle::Snap);
    // held_ is set before moved runs, so the paint it requests already shows the readout bubble
    // for a deck monitor.
    held_ = control;
    // holdKnob here is paired with releaseKnob in mouseReleaseEvent.
    holdKnob(context_);
    moved(*control);
}

void MonitorPanel::mouseMoveEvent(QMouseEvent* event) {
    if (!held_) return;
    // Only the held slider follows the pointer, even after the pointer leaves its rectangle.
    sliderOf(*held_)->dragTo(event->position().toPoint().y() - held_->rect.top(), Settle::Snap);
    moved(*held_);
}

void MonitorPanel::mouseReleaseEvent(QMouseEvent*) {
    // A release with nothing held does nothing. This covers releases after a switch press or after
    // a refused monitor press.
    if (!held_) return;
    held_ = nullptr;
    releaseKnob(context_);
    // refresh after the release repaints only if the painted state changed.
    refresh();
}

// Only slider kinds reach here. DeckMonitor and MasterMonitor go to their own setters, and every
// other kind falls through to the microphone level.
void MonitorPanel::moved(const MonitorControl& control) {
    if (control.kind == Kind::DeckMonitor)
        setMonitorLevel(context_, context_.deck(control.deck));
    else if (control.kind == Kind::MasterMonitor)
        setMasterMonitorLevel(context_);
    else
        setMicLevel(context_);
    update();
}

void MonitorPanel::pressSwitch(const MonitorControl& control) {
    // Each switch kind maps to its toggle. The default covers MicMute and any other kind not
    // listed.
    switch (control.kind) {
    case Kind::MonitorOut:
        toggleMonitorOutput(context_);
        break;
    case Kind::FollowMix:
        toggleMonitorFollowsMix(context_);
        break;
    case Kind::MonitorMute:
        toggleMonitorMute(context_, context_.deck(control.deck));
        break;
    default:
        toggleMicMute(context_);
        break;
    }
    update();
}

// The snapshot joins the readout text, five flags as '0' or '1' and four slider offsets after ';'.
// For example, an empty readout with the monitor on and nothing muted, and offsets 0, 0, 10, 20,
// gives "10000;0;0;10;20".
std::string MonitorPanel::paintedState() const {
    const MixerState& mixer = context_.mixer;
    std::string state = mixer.readout;
    for (bool flag : {context_.monitorOn, mixer.monitorFollowsMix, mixer.micMuted,
                      mixer.deck(1).monitorMuted, mixer.deck(2).monitorMuted})
        state += flag ? '1' : '0';
    for (const Slider* slider :
         {&mixer.deck(1).monitor, &mixer.deck(2).monitor, &mixer.masterMonitor, &mixer.mic})
        state.append(";").append(std::to_string(slider->offset));
    return state;
}

void MonitorPanel::refresh() {
    // Anything painted but left out of the snapshot will not trigger a repaint from here.
    if (paintedState() != shownState_) update();
}

void MonitorPanel::paintSwitchOf(QPainter& painter, const MonitorControl& control) {
    const MixerState& mixer = context_.mixer;
    // The default covers MicMute; the other switch kinds override it below. Mute switches light
    // when not muted, so a lit switch means sound passes.
    bool on = !mixer.micMuted;
    if (control.kind == Kind::MonitorOut) on = context_.monitorOn;
    if (control.kind == Kind::FollowMix) on = mixer.monitorFollowsMix;
    if (control.kind == Kind::MonitorMute) on = !mixer.deck(control.deck).monitorMuted;
    paintSwitch(painter, control.rect, control.text, on, palette::kOrange);
}

bool MonitorPanel::event(QEvent* event) {
    // Tooltips come from the table's hint. Sliders have none, so the tooltip is hidden over them.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const MonitorControl* control = controlAt(help->pos());
        if (control && !control->hint.isEmpty())
            QToolTip::showText(help->globalPos(), control->hint, this);
        else
            QToolTip::hideText();
        // Returning true stops QWidget from handling the tooltip event as well.
        return true;
    }
    return QWidget::event(event);
}

void MonitorPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPanel(painter, rect());
    // The snapshot is taken at paint time, so refresh compares against what is actually on screen.
    shownState_ = paintedState();
    const MixerState& mixer = context_.mixer;
    paintText(painter, QRect(0, 6, kWidth, 16), "monitor  /  mic", palette::kDim);
    for (const MonitorControl& control : controls()) {
        const Slider* slider = sliderOf(control);
        if (!slider) {
            paintSwitchOf(painter, control);
            continue;
        }
        // Per-deck sliders use their deck colour; the master monitor and mic (deck 0) use orange.
        const QColor accent = control.deck == 2   ? palette::kDeck2
                              : control.deck == 1 ? palette::kDeck1
                                                  : palette::kOrange;
        paintFader(painter, control.rect, *slider, accent, false);
        // The percentage label is column-wide and 16 high, placed 4 pixels below the track's
        // bottom.
        const QRect label(control.rect.center().x() - kColumn / 2 + 1, control.rect.bottom() + 4,
                          kColumn - 2, 16);
        paintText(painter, label, QString::number(slider->percent()), palette::kText);
    }
    // The readout bubble runs along the panel's bottom and shows only while a deck monitor is
    // being dragged.
    if (held_ && held_->kind == Kind::DeckMonitor)
        paintBubble(painter, QRect(4, kHeight - 30, kWidth - 8, 20),
                    QString::fromStdString(mixer.readout));
}

} // namespace corvala::mixer
