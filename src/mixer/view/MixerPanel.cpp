// The mixer panel's controls: what a press, drag or release on each one does.
#include "mixer/view/MixerPanel.h"

#include "automix/Automix.h"
#include "automix/SlideTime.h"
#include "mixer/Crossfader.h"
#include "mixer/DeckVolume.h"
#include "mixer/GainStage.h"
#include "mixer/KnobHold.h"
#include "mixer/Master.h"
#include "mixer/PauseAll.h"
#include "mixer/Trim.h"
#include "mixer/view/MixerLayout.h"
#include "program/Program.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolTip>

#include <cstdlib>

namespace corvala::mixer {

namespace {

// The custom slide time field also takes its value on a double click.
class CustomField : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;
    // Set by the panel, and called after the field's own double-click handling.
    std::function<void()> onDoubleClick;

  protected:
    // The base handling runs first, so the double click still selects text before the value is
    // committed.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QLineEdit::mouseDoubleClickEvent(event);
        if (onDoubleClick) onDoubleClick();
    }
};

// The crossfader, pan, gain and slide-time slider are only kept on their tracks while dragged.
// Faders, trim and master snap to an end when within 2 pixels of it.
Settle dragRule(Part part) {
    const bool clamps = part == Part::Crossfader || part == Part::Pan || part == Part::Gain ||
                        part == Part::SlideTime;
    return clamps ? Settle::Clamp : Settle::Snap;
}

// Every control says what it does, and its key where it has one.
QString tooltipFor(Part part) {
    // Every Part has a case, so the final empty return is only reached for a value outside the
    // enumeration; an empty tip hides the tooltip.
    switch (part) {
    case Part::Fader:
        return "Deck volume";
    case Part::Trim:
        return "Trim: the deck's level before its fader";
    case Part::Pan:
        return "Pan";
    case Part::Gain:
        return "Gain";
    case Part::Crossfader:
        return "Crossfader";
    case Part::Master:
        return "Master volume";
    case Part::SlideTime:
        return "Slide time of the mix";
    case Part::LevelLabel:
        return "Deck level; a click holds the crossfade";
    case Part::TrimLabel:
        return "Trim level";
    case Part::Mute:
        return "Mute the deck";
    case Part::Normalise:
        return "Normalise the deck's level";
    case Part::GainSwitch:
        return "Gain on or off";
    case Part::PanReset:
        return "Pan to the centre";
    case Part::MasterLabel:
        return "Master level";
    case Part::MasterOut:
        return "Mute the master output";
    case Part::PauseAll:
        return "Pause or resume both decks";
    case Part::MixButton:
        return "Mix now (F3)";
    case Part::MixPause:
        return "Pause or continue the mix (F4)";
    case Part::AutoSwitch:
        return "Automix on or off";
    case Part::RandomSwitch:
        return "Random order of the cue list";
    case Part::SlideInstant:
        return "Instant mix, slide time = 0 second";
    case Part::SlideMedium:
        return "Medium mix, slide time = 8 second";
    case Part::SlideCustom:
        return "Custom mix, slide time = custom time";
    }
    return {};
}

} // namespace

// Builds the fixed-size panel and its one child widget, the custom slide-time field. Enter, loss
// of focus and a double click all commit the field's text.
MixerPanel::MixerPanel(program::Program& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("Panelmixer");
    setFixedSize(mixerPanelSize());
    setMouseTracking(false);
    auto* field = new CustomField(this);
    field->setObjectName("ecustom");
    field->setToolTip("Custom slide time in seconds; Enter or a double click sets it");
    // The mask admits at most two digits.
    field->setInputMask("99");
    field->setAlignment(Qt::AlignCenter);
    field->setGeometry(customFieldRect());
    field->setStyleSheet("background: #0d0f12; color: #f0a04a; border: 1px solid #2a2e36;"
                         " border-radius: 3px; font-weight: bold;");
    field->onDoubleClick = [this] { commitCustomField(); };
    connect(field, &QLineEdit::editingFinished, this, [this] { commitCustomField(); });
    customField_ = field;
    // The first refresh fills the field and records the painted state.
    refresh();
}

QSize MixerPanel::sizeHint() const {
    return mixerPanelSize();
}

// Looks a control up by its layout name, such as "fader2"; an unknown name gives an empty rect.
QRect MixerPanel::controlRect(const QString& name) const {
    for (const Control& control : mixerLayout())
        if (control.name == name) return control.rect;
    return {};
}

// The field is only rewritten while it lacks the focus, so typing is not overwritten. A repaint is
// requested only when the painted-state string has changed, which keeps frequent refreshes cheap.
void MixerPanel::refresh() {
    if (!customField_->hasFocus())
        customField_->setText(QString::fromStdString(context_.automix.customText));
    std::string state = paintedState();
    if (state != shownState_) {
        shownState_ = std::move(state);
        update();
    }
}

// Collects every value the painting depends on, in a fixed order, each followed by "|" so
// neighbours cannot run together: offsets 1 and 23 give "1|23|", which differs from the "12|3|" of
// 12 and 3.
std::string MixerPanel::paintedState() const {
    const auto& mixer = context_.mixer;
    const auto& automix = context_.automix;
    std::string state;
    // Strings are appended as they are; numbers, including the float volumeMax, go through
    // std::to_string.
    auto add = [&state](auto value) {
        if constexpr (std::is_convertible_v<decltype(value), std::string>)
            state += value;
        else
            state += std::to_string(value);
        state += '|';
    };
    for (int n = 1; n <= 2; ++n) {
        const DeckMixer& strip = mixer.deck(n);
        for (int value : {strip.fader.offset, strip.trim.offset, strip.pan.offset,
                          strip.gain.offset, int(strip.muted), int(strip.gainEnabled),
                          int(strip.normaliseOn), int(strip.faderRed)})
            add(value);
        add(context_.deck(n).volumeMax);
        add(strip.panReadout);
    }
    for (int value :
         {mixer.crossfader.offset, mixer.master.offset, int(mixer.masterMuted),
          int(mixer.pauseAllOn), int(mixer.readoutShown), int(automix.automixOn),
          int(automix.randomOrder), int(automix.slideChoice), int(automix.mixRunning),
          int(automix.mixPaused), int(automix.slidePanelShown),
          int(automix.mixDirection), automix.slideSlider.offset})
        add(value);
    add(mixer.readout);
    add(automix.slideLabel);
    add(automix.customText);
    return state;
}

// Only tooltip events are handled here; all others go to QWidget. The tip names the control under
// the pointer and stays up only while the pointer is inside that control's rect. Returning true
// marks the event as handled.
bool MixerPanel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const Control* control = controlAt(help->pos());
    const QString tip = control ? tooltipFor(control->part) : QString();
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this, control->rect);
    return true;
}

// Returns the first control in layout order whose rect holds the point, or null over empty panel.
// The pointer stays valid because the layout is a static vector built once.
const Control* MixerPanel::controlAt(const QPoint& point) const {
    for (const Control& control : mixerLayout())
        if (control.rect.contains(point)) return &control;
    return nullptr;
}

// Any part other than the six named sliders gets the automix slide slider, so this is only meant
// for slider controls.
Slider& MixerPanel::sliderOf(const Control& control) {
    auto& mixer = context_.mixer;
    switch (control.part) {
    case Part::Fader:
        return mixer.deck(control.deck).fader;
    case Part::Trim:
        return mixer.deck(control.deck).trim;
    case Part::Pan:
        return mixer.deck(control.deck).pan;
    case Part::Gain:
        return mixer.deck(control.deck).gain;
    case Part::Crossfader:
        return mixer.crossfader;
    case Part::Master:
        return mixer.master;
    default:
        return context_.automix.slideSlider;
    }
}

// Gives the pointer's distance from the track's start along the slider's axis. This is directly a
// model offset, because the layout's tracks have the models' lengths.
int MixerPanel::along(const Control& control, const QPoint& point) const {
    return isVertical(control.part) ? point.y() - control.rect.top()
                                    : point.x() - control.rect.left();
}

void MixerPanel::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const Control* control = controlAt(point);
    if (!control) return QWidget::mousePressEvent(event);
    // Taking the focus makes the custom field lose it, which commits whatever was typed there.
    setFocus(); // the custom field gives its value up when it loses the focus
    // Kept so that later moves are measured in screen coordinates against the last followed
    // position.
    lastScreen_ = event->globalPosition().toPoint();
    if (isSlider(control->part))
        pressSlider(*control, point, event->button());
    else if (event->button() == Qt::LeftButton)
        pressSwitch(*control);
    refresh();
}

void MixerPanel::pressSlider(const Control& control, const QPoint& point, Qt::MouseButton button) {
    Slider& slider = sliderOf(control);
    const int offset = along(control, point);
    // The knob covers offsets from its offset up to, but not including, its offset plus its
    // length.
    const bool onKnob = offset >= slider.offset && offset < slider.offset + slider.knobLength;
    // A right click on the trim knob sets the trim from the peak, and on the pan knob it centres
    // the pan. A right click on any other knob, or off a knob, does nothing.
    if (button == Qt::RightButton && onKnob) {
        if (control.part == Part::Trim)
            trimFromPeak(context_, context_.deck(control.deck));
        else if (control.part == Part::Pan)
            centrePan(context_, context_.deck(control.deck));
        return;
    }
    if (button != Qt::LeftButton) return;
    // A hand on a deck fader or the crossfader ends an automix; the lit strip below a fader's
    // cap only does so while a mix runs.
    const bool litStrip =
        control.part == Part::Fader && offset >= slider.offset + slider.knobLength;
    if ((control.part == Part::Fader && (!litStrip || context_.automix.mixRunning)) ||
        control.part == Part::Crossfader)
        automix::takeOverManually(context_);
    takeHold(control, offset, onKnob);
}

// held_ is set and holdKnob called before the knob is placed, so the change applied by moved()
// happens inside the hold; release() ends it with releaseKnob.
void MixerPanel::takeHold(const Control& control, int offset, bool onKnob) {
    Slider& slider = sliderOf(control);
    held_ = &control;
    holdKnob(context_);
    // A press on the knob only records where inside it the pointer took hold; the knob does not
    // move until it is dragged.
    if (onKnob) {
        slider.pressKnob(offset);
        return;
    }
    // A track click elsewhere centres the knob on the click. A crossfader click snaps to an end
    // when within 2 pixels of it, although its drags only clamp.
    if (control.part == Part::Gain)
        slider.place(offset, Settle::Clamp); // the gain knob's left edge goes to the click
    else
        slider.clickTrack(offset,
                          control.part == Part::Crossfader ? Settle::Snap : dragRule(control.part));
    moved(control);
}

void MixerPanel::mouseMoveEvent(QMouseEvent* event) {
    // Moves only matter while a control is held and the left button is down.
    if (!held_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    const QPoint screen = event->globalPosition().toPoint();
    // The master follows only moves of more than 2 pixels, the crossfader any sideways move.
    if (held_->part == Part::Master && std::abs(screen.y() - lastScreen_.y()) <= 2) return;
    if (held_->part == Part::Crossfader && screen.x() == lastScreen_.x()) return;
    lastScreen_ = screen;
    // dragTo keeps the grab point under the pointer: a knob held 5 pixels into it, with the
    // pointer at 80, gets offset 75, which is then settled by the part's rule.
    sliderOf(*held_).dragTo(along(*held_, event->position().toPoint()), dragRule(held_->part));
    moved(*held_);
    refresh();
}

void MixerPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (!held_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // held_ is cleared as the control is taken, so moves after the release are ignored.
    const Control& control = *std::exchange(held_, nullptr);
    release(control);
    refresh();
}

void MixerPanel::moved(const Control& control) {
    // Controls that belong to no deck carry deck 0 and fall back to deck 1; the cases for those
    // controls do not use the deck.
    deck::DeckState& deck = context_.deck(control.deck == 2 ? 2 : 1);
    switch (control.part) {
    case Part::Fader:
        faderMoved(context_, deck);
        break;
    case Part::Trim:
        trimMoved(context_, deck);
        break;
    case Part::Pan:
        applyPan(context_, deck);
        break;
    case Part::Gain:
        gainMoved(context_, deck);
        break;
    case Part::Crossfader:
        setCrossfader(context_);
        break;
    case Part::Master:
        setMasterLevel(context_);
        break;
    default:
        automix::slideSliderMoved(context_);
        break;
    }
}

void MixerPanel::release(const Control& control) {
    // Only the slide-time slider has a release step of its own; every release ends the knob hold.
    if (control.part == Part::SlideTime) automix::slideSliderReleased(context_);
    releaseKnob(context_);
}

void MixerPanel::pressSwitch(const Control& control) {
    program::Program& c = context_;
    deck::DeckState& deck = c.deck(control.deck == 2 ? 2 : 1);
    switch (control.part) {
    case Part::LevelLabel:
        automix::pauseRamp(c);
        break;
    case Part::Mute:
        toggleDeckMute(c, deck);
        break;
    case Part::Normalise:
        toggleNormalise(c, deck);
        break;
    case Part::GainSwitch:
        toggleGain(c, deck);
        break;
    case Part::PanReset:
        centrePan(c, deck);
        break;
    case Part::MasterOut:
        toggleMasterMute(c);
        break;
    case Part::PauseAll:
        togglePauseAll(c);
        break;
    case Part::MixButton:
        automix::requestMix(c);
        break;
    case Part::MixPause:
        automix::pauseMix(c);
        break;
    case Part::AutoSwitch:
        automix::toggleAutomix(c);
        break;
    case Part::RandomSwitch:
        automix::toggleRandom(c);
        break;
    case Part::SlideInstant:
        automix::chooseInstantMix(c);
        break;
    case Part::SlideMedium:
        automix::chooseMediumMix(c);
        break;
    case Part::SlideCustom:
        // The "custom" switch commits whatever the field holds, as Enter does.
        commitCustomField();
        break;
    default:
        break;
    }
}

void MixerPanel::commitCustomField() {
    automix::setCustomText(context_, customField_->text().toStdString());
    // The field then shows the text as the automix kept it, which can differ from what was typed.
    customField_->setText(QString::fromStdString(context_.automix.customText));
    update();
}

} // namespace corvala::mixer
