#pragma once
// The mixer's drawing: faders drawn as DJ faders (a groove, a scale, a lit strip below the cap,
// a ribbed cap with a centre line), small horizontal sliders, switch pills and the floating
// readouts, in the program's dark look.

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace corvala::mixer {

struct Slider;

namespace palette {
inline const QColor kPanelTop{0x1d, 0x20, 0x27};
inline const QColor kPanelBottom{0x15, 0x17, 0x1c};
inline const QColor kEdge{0x2a, 0x2e, 0x36};
inline const QColor kText{0xd8, 0xdc, 0xe3};
inline const QColor kDim{0x7d, 0x85, 0x90};
inline const QColor kDeck1{0x3c, 0xd6, 0xa8};
inline const QColor kDeck2{0x4a, 0xa8, 0xf0};
inline const QColor kOrange{0xf0, 0xa0, 0x4a};
inline const QColor kRed{0xe0, 0x52, 0x52};
} // namespace palette

void paintPanel(QPainter& painter, const QRect& rect);
// A vertical fader; `red` while an automix ramps it.
void paintFader(QPainter& painter, const QRect& track, const Slider& slider, const QColor& accent,
                bool red);
// A horizontal slider; `centreMark` draws the centre detent of a pan knob.
void paintHorizontal(QPainter& painter, const QRect& track, const Slider& slider,
                     const QColor& accent, bool centreMark);
void paintSwitch(QPainter& painter, const QRect& rect, const QString& text, bool on,
                 const QColor& accent);
void paintText(QPainter& painter, const QRect& rect, const QString& text, const QColor& colour,
               int pixelSize = 11, bool bold = false);
void paintBubble(QPainter& painter, const QRect& rect, const QString& text);

} // namespace corvala::mixer
