// How the mixer panel shows the mixer and automix state.
#include "mixer/view/MixerPanel.h"

#include "mixer/view/MixerLayout.h"
#include "mixer/view/MixerPainter.h"
#include "program/Program.h"

#include <QPainter>

namespace corvala::mixer {

namespace {

using namespace palette;

// Deck 2 gets its own colour; any other deck number falls back to deck 1's colour.
QColor accentOf(int deck) {
    return deck == 2 ? kDeck2 : kDeck1;
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The captions come from the same layout as the controls. Each fader gets a numbered badge, 18 by
// 16 at y 8, centred over it in its deck colour. The master fader gets a "master" word and each
// pan slider a small "pan" word 13 pixels above its track.
void paintCaptions(QPainter& painter) {
    for (const Control& control : mixerLayout()) {
        if (control.part == Part::Fader) {
            const QRect badge(control.rect.center().x() - 9, 8, 18, 16);
            painter.setPen(Qt::NoPen);
            painter.setBrush(accentOf(control.deck));
            painter.drawRoundedRect(badge, 4, 4);
            // The deck number is drawn in a dark colour so that it reads on the coloured badge.
            paintText(painter, badge, QString::number(control.deck), QColor(0x0d, 0x0f, 0x12), 11,
                      true);
        } else if (control.part == Part::Master) {
            paintText(painter, QRect(control.rect.center().x() - 30, 8, 60, 16), "master", kOrange,
                      10, true);
        } else if (control.part == Part::Pan) {
            paintText(painter, control.rect.translated(0, -13).adjusted(0, 0, 0, -2), "pan", kDim,
                      9);
        }
    }
}

} // namespace

// Painting order matters. The background goes first, then the captions, then every control in
// layout order. The overlays come last, so the readout and slide-label bubbles sit on top of any
// control they cover.
void MixerPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPanel(painter, rect());
    paintCaptions(painter);
    for (const Control& control : mixerLayout())
        paintControl(painter, control);
    paintOverlays(painter);
}

void MixerPanel::paintControl(QPainter& painter, const Control& control) {
    // isSlider splits the layout into draggable parts and label/switch parts, and each group has
    // its own painter.
    if (isSlider(control.part))
        paintSliderControl(painter, control);
    else
        paintSwitchControl(painter, control);
}

void MixerPanel::paintSliderControl(QPainter& painter, const Control& control) {
    // The slider behind the control gives the knob position that paintFader and paintHorizontal
    // draw.
    const Slider& slider = sliderOf(control);
    switch (control.part) {
    // Deck faders are drawn in their deck colour and pass on the strip's faderRed flag. The other
    // vertical sliders always pass false.
    case Part::Fader:
        paintFader(painter, control.rect, slider, accentOf(control.deck),
                   context_.mixer.deck(control.deck).faderRed);
        break;
    case Part::Trim:
        paintFader(painter, control.rect, slider, kOrange, false);
        break;
    case Part::Master:
        paintFader(painter, control.rect, slider, kOrange, false);
        break;
    // Pan, gain and the crossfader are drawn horizontally. Pan and the crossfader pass true as the
    // last argument; gain and the remaining sliders pass false.
    case Part::Pan:
        paintHorizontal(painter, control.rect, slider, accentOf(control.deck), true);
        break;
    case Part::Gain:
        paintHorizontal(painter, control.rect, slider, accentOf(control.deck), false);
        break;
    case Part::Crossfader:
        paintHorizontal(painter, control.rect, slider, kText, true);
        break;
    // Any slider part not listed above is drawn horizontally in orange.
    default:
        paintHorizontal(painter, control.rect, slider, kOrange, false);
        break;
    }
}

// Labels print a number read fresh on each paint. Switches pass their on flag and the colour they
// light in.
void MixerPanel::paintSwitchControl(QPainter& painter, const Control& control) {
    const auto& mixer = context_.mixer;
    const auto& automix = context_.automix;
    const DeckMixer& strip = mixer.deck(control.deck);
    const QColor accent = accentOf(control.deck);
    const QRect r = control.rect;
    switch (control.part) {
    case Part::LevelLabel:
        paintText(painter, r, QString::number(strip.fader.percent()), accent, 12, true);
        break;
    case Part::TrimLabel:
        // The trim label reads the deck itself, not its mixer strip. Its volumeMax is scaled to a
        // percentage and passed through roundEven before printing.
        paintText(painter, r,
                  QString::number(roundEven(context_.deck(control.deck).volumeMax * 100.0)), kDim,
                  10);
        break;
    case Part::MasterLabel:
        paintText(painter, r, QString::number(mixer.master.percent()), kOrange, 12, true);
        break;
    case Part::Mute:
        // Both mute switches, the strip's and the master out, light red. The others use the deck
        // colour or orange.
        paintSwitch(painter, r, "mute", strip.muted, kRed);
        break;
    case Part::Normalise:
        paintSwitch(painter, r, "norm", strip.normaliseOn, accent);
        break;
    case Part::GainSwitch:
        paintSwitch(painter, r, "gain", strip.gainEnabled, accent);
        break;
    // The pan reset is only a "=" glyph and has no on state.
    case Part::PanReset:
        paintText(painter, r, "=", kDim, 13, true);
        break;
    case Part::MasterOut:
        paintSwitch(painter, r, "out", mixer.masterMuted, kRed);
        break;
    case Part::PauseAll:
        paintSwitch(painter, r, "pause", mixer.pauseAllOn, kOrange);
        break;
    case Part::MixButton:
        paintSwitch(painter, r, "MIX", automix.mixRunning, kOrange);
        break;
    case Part::MixPause:
        paintSwitch(painter, r, "hold", automix.mixPaused, kOrange);
        break;
    case Part::AutoSwitch:
        paintSwitch(painter, r, "auto", automix.automixOn, kOrange);
        break;
    case Part::RandomSwitch:
        paintSwitch(painter, r, "rando", automix.randomOrder, kOrange);
        break;
    // Each of the three slide-time switches compares slideChoice with its own value, so at most
    // one of them lights.
    case Part::SlideInstant:
        paintSwitch(painter, r, "0 s", automix.slideChoice == automix::SlideChoice::Instant,
                    kOrange);
        break;
    case Part::SlideMedium:
        paintSwitch(painter, r, "8 s", automix.slideChoice == automix::SlideChoice::Medium,
                    kOrange);
        break;
    case Part::SlideCustom:
        paintSwitch(painter, r, "custom", automix.slideChoice == automix::SlideChoice::Custom,
                    kOrange);
        break;
    // Parts with nothing to draw here are skipped.
    default:
        break;
    }
}

void MixerPanel::paintOverlays(QPainter& painter) {
    // The readout bubble needs both readoutShown and non-empty text.
    if (context_.mixer.readoutShown && !context_.mixer.readout.empty())
        paintBubble(painter, readoutRect(), text(context_.mixer.readout));
    const auto& automix = context_.automix;
    // The direction marker appears only while a mix runs.
    if (automix.mixRunning) {
        // ToDeck2 shows "1 > 2" and any other direction shows "1 < 2". The marker is dimmed while
        // the mix is paused.
        const bool toDeck2 = automix.mixDirection == automix::MixDirection::ToDeck2;
        paintText(painter, mixDirectionRect(), toDeck2 ? "1  >  2" : "1  <  2",
                  automix.mixPaused ? kDim : kOrange, 10, true);
    }
    // The slide-time bubble follows slidePanelShown and shows the automix's slide label.
    if (automix.slidePanelShown)
        paintBubble(painter, slideLabelRect(), text(context_.automix.slideLabel));
}

} // namespace corvala::mixer
