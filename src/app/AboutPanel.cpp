/*
 * Builds the about panel: a fixed-size widget with two centred text cards and a "close" label
 * stacked in a vertical layout, painted over a row of colour-gradient bands. The constructor
 * leaves it hidden. showCentred moves it to the middle of its parent and raises it, and a click on
 * the close label hides it again.
 */
#include "app/AboutPanel.h"

#include "ui/ClickLabel.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <array>

namespace corvala::app {

namespace {

constexpr QSize kPanelSize(460, 250);

// Six equal bands, each a left-to-right gradient from one colour to the next.
const std::array<QColor, 7> kBandColours = {
    QColor(0, 0, 0),     QColor(0, 128, 0), QColor(0, 255, 0), QColor(255, 255, 0),
    QColor(0, 255, 255), QColor(0, 0, 255), QColor(0, 0, 0),
};

QLabel* line(const QString& text, const QString& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(style);
    return label;
}

} // namespace

// The suffix is added only when the caller reports a 64-bit build; the rest comes from the build's
// version macro.
QString AboutPanel::versionText(bool is64Bit) {
    return QString("Corvala version " CORVALA_VERSION) + (is64Bit ? " 64 bits" : "");
}

AboutPanel::AboutPanel(bool is64Bit, QWidget* parent) : QWidget(parent) {
    setObjectName("panelabout");
    setFixedSize(kPanelSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 78, 24, 14);
    layout->setSpacing(6);
    const QString card = "color: white; background: rgba(10, 12, 16, 190); border-radius: 6px;"
                         "padding: 4px 10px;";
    layout->addWidget(line(versionText(is64Bit), card + "font-weight: bold;", this));
    layout->addWidget(line("Two decks, automix, effects and a mixer for the Linux desktop.\n"
                           "Built with Qt, PortAudio, libsndfile, libopenmpt, zita-resampler,\n"
                           "FFTW, TagLib and SoundTouch's soundstretch.",
                           card, this));
    // The stretch takes the spare height, so the two cards stay at the top and the close label
    // sits at the bottom.
    layout->addStretch(1);
    auto* close = new ui::ClickLabel("close", this);
    close->setObjectName("lcloseabout");
    close->setAlignment(Qt::AlignCenter);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet("color: white; background: #1b1f26; border: 1px solid #3c444e;"
                         "border-radius: 4px; padding: 3px 16px;");
    // Hiding keeps the widget and its children alive for the next showCentred call.
    close->onClick = [this] { hide(); };
    layout->addWidget(close, 0, Qt::AlignHCenter);
    hide();
}

void AboutPanel::showCentred() {
    // Without a parent the position stays as it is. With one, halving the size difference centres
    // the panel: a 1000×600 parent puts the 460×250 panel at (270, 175).
    if (QWidget* owner = parentWidget())
        move((owner->width() - width()) / 2, (owner->height() - height()) / 2);
    show();
    // Raising puts the panel above its sibling widgets, which were shown before it.
    raise();
}

void AboutPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int bands = static_cast<int>(kBandColours.size()) - 1;
    for (int band = 0; band < bands; ++band) {
        // Each edge is computed from the band index, so rounding leaves no gap at the right. At
        // width 460 the edges are 0, 76, 153, 230, 306, 383 and 460.
        const int left = width() * band / bands, right = width() * (band + 1) / bands;
        QLinearGradient gradient(left, 0, right, 0);
        gradient.setColorAt(0, kBandColours[band]);
        gradient.setColorAt(1, kBandColours[band + 1]);
        painter.fillRect(QRect(left, 0, right - left, height()), gradient);
    }
    painter.setPen(QColor(0x3c, 0x44, 0x4e));
    // The -1 adjustment keeps the one-pixel outline's right and bottom edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace corvala::app
