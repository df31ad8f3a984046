/*
 * Builds one deck's waveform panel: the strip, ruler, overview and scroll bar stacked in one grid
 * column, with the zoom, movie and maximize switches to the right spanning all four rows. The
 * switches and the scroll bar only forward to WaveControls. The panel changes no state itself; it
 * redraws from the program on refresh(). refresh() first settles the panel's size and what is
 * visible, then the switch labels, then the scroll bar, then the strip, ruler and overview. Each
 * step skips its work when its inputs match what it last showed.
 */
#include "wave/view/WavePanel.h"

#include "program/Program.h"
#include "program/WaveControls.h"
#include "ui/ClickLabel.h"
#include "wave/WaveGeometry.h"
#include "wave/view/WaveColours.h"
#include "wave/view/WaveOverview.h"
#include "wave/view/WaveRuler.h"
#include "wave/view/WaveStrip.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace corvala::wave {

namespace {
constexpr int kRulerHeight = 14;
constexpr int kOverviewHeight = 14;
constexpr int kScrollHeight = 12;
constexpr int kNormalHeight = 100; // strip 60, ruler, overview, scroll bar
constexpr int kMinimizedHeight = 25;
constexpr int kSideWidth = 132;

// A flat bar: the style's own bar costs a millisecond on every full repaint of the window.
const char* const kScrollStyle =
    "QScrollBar { background: #15171c; border: none; }"
    " QScrollBar::handle:horizontal { background: #3a404b; min-width: 20px; border-radius: 3px; }"
    " QScrollBar::add-line, QScrollBar::sub-line { width: 0; border: none; background: none; }"
    " QScrollBar::add-page, QScrollBar::sub-page { background: none; }";

const QColor kSwitchText(0x9a, 0xa1, 0xad);
const QColor kMovieOn(0xf0, 0xb3, 0x5a);

// Colour and weight through the palette and the font: a style sheet per label would make every
// repaint of them go through the slower style-sheet painting.
void setLook(QLabel* label, const QColor& colour, bool bold = false) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    QFont font = label->font();
    // A pixel size keeps the switch text the same height whatever the screen's resolution.
    font.setPixelSize(10);
    font.setBold(bold);
    label->setFont(font);
}
} // namespace

WavePanel::WavePanel(program::Program& program, program::WaveControls& controls, int deck,
                     QWidget* parent)
    : QFrame(parent), program_(program), controls_(controls), deck_(deck) {
    setObjectName(QString("Panelwave%1").arg(deck));
    // The strip is made first, because the ruler and the overview keep a reference to it.
    strip_ = new WaveStrip(program, controls, deck, this);
    ruler_ = new WaveRuler(program, *strip_, deck, this);
    ruler_->setFixedHeight(kRulerHeight);
    overview_ = new WaveOverview(program, controls, *strip_, deck, this);
    overview_->setFixedHeight(kOverviewHeight);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName(QString("ScrollBarwave%1").arg(deck));
    scroll_->setFixedHeight(kScrollHeight);
    scroll_->setStyleSheet(kScrollStyle);
    // The value is passed with the strip's shown width, read at the moment the user moves the bar.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        controls_.scrollWave(deck_, value, strip_->shownGeometry().width);
    });
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(strip_, 0, 0);
    grid->addWidget(ruler_, 1, 0);
    grid->addWidget(overview_, 2, 0);
    grid->addWidget(scroll_, 3, 0);
    // The side column sits top-aligned across rows 0 to 3. Row 0 and column 0 take the stretch, so
    // the strip absorbs any extra height and width.
    grid->addWidget(makeSideControls(), 0, 1, 4, 1, Qt::AlignTop);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    setFixedHeight(kNormalHeight);
    refresh();
}

QLabel* WavePanel::makeSwitch(const QString& name, const QString& hint,
                              std::function<void()> onPress) {
    auto* label = new ui::ClickLabel(this);
    label->setObjectName(name);
    label->setToolTip(hint);
    label->setCursor(Qt::PointingHandCursor);
    // The click action is moved into the label and runs when the label is clicked.
    label->onClick = std::move(onPress);
    return label;
}

QWidget* WavePanel::makeSideControls() {
    auto* side = new QWidget(this);
    side->setFixedWidth(kSideWidth);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(6, 2, 2, 2);
    column->setSpacing(2);
    zoomRow_ = new QWidget(side);
    auto* row = new QHBoxLayout(zoomRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // One label per zoom step, named and hinted with the deck and its zoom; refreshControls later
    // colours and shows or hides each one.
    for (std::size_t i = 0; i < zoomLabels_.size(); ++i) {
        const int zoom = kZoomSteps[i];
        zoomLabels_[i] =
            makeSwitch(QString("lzoom%1_%2").arg(deck_).arg(zoom), QString("Zoom x %1").arg(zoom),
                       [this, zoom] { controls_.selectZoom(deck_, zoom); });
        zoomLabels_[i]->setText(QString::number(zoom));
        row->addWidget(zoomLabels_[i]);
    }
    row->addStretch(1);
    movie_ = makeSwitch(QString("lmovie%1").arg(deck_), "Enable Step/Movie mode",
                        [this] { controls_.toggleMovieMode(deck_); });
    maximize_ = makeSwitch(QString("lmaximize%1").arg(deck_), "Click to maximize",
                           [this] { controls_.toggleMaximized(deck_); });
    // The maximize text never changes. The movie label's text and every label's colour are set in
    // refreshControls.
    maximize_->setText("Click to maximize");
    setLook(maximize_, kSwitchText);
    column->addWidget(zoomRow_);
    column->addWidget(movie_);
    column->addWidget(maximize_);
    return side;
}

void WavePanel::refresh() {
    refreshSize();
    refreshControls();
    refreshScrollBar();
    strip_->refresh();
    ruler_->refresh();
    if (overview_->isVisible()) overview_->refresh();
}

void WavePanel::refreshSize() {
    const WaveView& view = program_.waves[deck_ - 1].view;
    const bool otherMaximized = program_.waves[deck_ == 2 ? 0 : 1].view.maximized;
    // If this deck is maximized it is Maximized; otherwise, if the other deck is maximized, this
    // one is Minimized; otherwise it is Normal.
    const Size size = view.maximized   ? Size::Maximized
                      : otherMaximized ? Size::Minimized
                                       : Size::Normal;
    // The overview shows only when the panel is not minimized and the view is zoomed to at least 2
    // or in movie mode.
    const bool overview = size != Size::Minimized && (view.viewZoom >= 2 || view.movieMode);
    // isVisibleTo compares against the panel, so the check holds even while the panel itself is
    // not on screen.
    if (overview != overview_->isVisibleTo(this)) overview_->setVisible(overview);
    // Overview visibility is settled before this return, because zoom and movie mode change it
    // without any change of size.
    if (size == size_) return;
    size_ = size;
    const bool full = size != Size::Minimized;
    ruler_->setVisible(full);
    scroll_->setVisible(full);
    zoomRow_->setVisible(full);
    movie_->setVisible(full);
    // A maximized panel keeps at least the normal height and may grow without limit. The others
    // are pinned to 100 or 25 pixels.
    if (size == Size::Maximized) {
        setMinimumHeight(kNormalHeight);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        setFixedHeight(full ? kNormalHeight : kMinimizedHeight);
    }
}

void WavePanel::refreshControls() {
    const DeckWave& wave = program_.waves[deck_ - 1];
    // With no scan, a dataZoom of 0 is passed to zoomLabelShown.
    const int dataZoom = wave.scan ? wave.scan->layout().dataZoom : 0;
    // For example, view zoom 4, data zoom 2 and step mode make "4/2s". An unchanged key skips
    // restyling every label.
    const std::string state = std::to_string(wave.view.viewZoom) + "/" + std::to_string(dataZoom) +
                              (wave.view.movieMode ? "m" : "s");
    if (state == shownControls_) return;
    shownControls_ = state;
    for (std::size_t i = 0; i < zoomLabels_.size(); ++i) {
        const int zoom = kZoomSteps[i];
        const QColor colour =
            zoom == wave.view.viewZoom ? colours::kZoomSelected : colours::kZoomOther;
        setLook(zoomLabels_[i], colour, true);
        // Whether each step is offered depends on zoomLabelShown with the scan's dataZoom.
        zoomLabels_[i]->setVisible(zoomLabelShown(zoom, dataZoom));
    }
    movie_->setText(wave.view.movieMode ? "movie mode" : "step mode");
    setLook(movie_, wave.view.movieMode ? kMovieOn : kSwitchText);
}

void WavePanel::refreshScrollBar() {
    const StripGeometry shown = strip_->shownGeometry();
    // The bar runs from 0 to scrollMax for the shown width and zoom, and a page is one strip
    // width.
    const int maximum = scrollMax(shown.width, shown.viewZoom);
    // When range, page and value already match, nothing is set, so the bar is not touched on every
    // tick.
    if (scroll_->maximum() == maximum && scroll_->pageStep() == shown.width &&
        scroll_->value() == shown.scrollPos)
        return;
    // The program moves the bar here; only the user's moves reach the controls.
    const QSignalBlocker quiet(scroll_);
    scroll_->setRange(0, maximum);
    scroll_->setPageStep(shown.width);
    scroll_->setValue(shown.scrollPos);
}

} // namespace corvala::wave
