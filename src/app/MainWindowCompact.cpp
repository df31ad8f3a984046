// The main window in a narrow window: the deck row gives up width step by step, so that no
// view scrolls sideways on a laptop screen and nothing is cut at 1024 pixels.
//   level 0: as laid out for a wide window;
//   level 1: tighter gaps between the panels;
//   level 2: smaller transport buttons and time displays in both decks;
//   level 3: the monitor panel takes turns with the mixer in the mixer's place, by a switch;
//   level 4: the console view's second equaliser goes under the first, left of the cue list.

#include "app/MainWindow.h"
#include "deck/view/DeckPanel.h"
#include "fx/view/EqualiserPanel.h"
#include "mixer/view/MixerPanel.h"
#include "mixer/view/MonitorPanel.h"
#include "ui/ClickLabel.h"

#include <QLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvala::app {

namespace {
constexpr int kLevels = 5;
constexpr int kWideGap = 10, kNarrowGap = 4;
constexpr int kScrollBar = 10; // room for a vertical scroll bar, which a low window needs

// The body's least width as it is laid out now. Layouts keep their children's sizes until they
// run again, which is after this event: every cached size is dropped first.
int leastWidth(QWidget* body) {
    for (QWidget* widget : body->findChildren<QWidget*>())
        widget->updateGeometry();
    for (QLayout* layout : body->findChildren<QLayout*>())
        layout->invalidate();
    body->layout()->invalidate();
    return body->minimumSizeHint().width();
}
} // namespace

QWidget* MainWindow::makeMixerOrMonitor() {
    auto* swap = new ui::ClickLabel(this);
    swap->setObjectName("lmixmon");
    swap->setCursor(Qt::PointingHandCursor);
    swap->setStyleSheet("QLabel { color: #f0a04a; background: #1d2027; border: 1px solid #2a2e36;"
                        " border-radius: 3px; padding: 1px 6px; font-weight: bold; }");
    swap->onClick = [this] { swapMixerAndMonitor(); };
    swap->hide();
    mixerOrMonitor_ = swap;
    return swap;
}

// Deck 2's console equaliser beside the cue list's right side, or under deck 1's.
void MainWindow::stackConsoleEqualisers(bool stacked) {
    if (stacked == equalisersStacked_ || !listRow_ || !leftEqualisers_) return;
    equalisersStacked_ = stacked;
    auto* second = consoleEqualisers_[1];
    if (stacked) {
        listRow_->removeWidget(second);
        leftEqualisers_->insertWidget(1, second, 0, Qt::AlignTop);
    } else {
        leftEqualisers_->removeWidget(second);
        listRow_->addWidget(second, 0, Qt::AlignTop);
    }
}

void MainWindow::swapMixerAndMonitor() {
    monitorInFront_ = !monitorInFront_;
    applyCompactLevel(compactLevel_);
}

// The least compact level whose layout fits the width the body has.
void MainWindow::fitToWidth() {
    if (!body_ || !deckRow_) return;
    QWidget* body = body_->parentWidget();
    // From the window's own width: the scroll area follows it only once the layout has run.
    const int room = width() - 2 * edgeGrab() - kScrollBar;
    int level = 0;
    for (; level < kLevels - 1; ++level) {
        applyCompactLevel(level);
        if (leastWidth(body) <= room) break;
    }
    applyCompactLevel(level);
}

void MainWindow::applyCompactLevel(int level) {
    compactLevel_ = level;
    const int gap = level >= 1 ? kNarrowGap : kWideGap;
    deckRow_->setSpacing(gap);
    body_->setContentsMargins(gap, gap, gap, gap);
    for (deck::DeckPanel* deck : decks_)
        deck->setCompact(level >= 2);
    stackConsoleEqualisers(level >= 4);
    const bool takingTurns = level >= 3;
    mixer_->setVisible(!takingTurns || !monitorInFront_);
    monitor_->setVisible(!takingTurns || monitorInFront_);
    auto* swap = static_cast<ui::ClickLabel*>(mixerOrMonitor_);
    swap->setVisible(takingTurns);
    swap->setText(monitorInFront_ ? "Mixer" : "Monitor");
    swap->setToolTip(monitorInFront_ ? "Show the mixer in the monitor's place"
                                     : "Show the monitor in the mixer's place");
}

} // namespace corvala::app
