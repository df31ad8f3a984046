// The main window's setup side: the setup panel and the title strip's hint and processor-load
// controls, the hints switched off as a whole, and the list fonts that follow the window width.

#include "app/KeyOverview.h"
#include "app/ListView.h"
#include "app/MainWindow.h"
#include "app/SessionLogPanel.h"
#include "app/SetupPanel.h"
#include "app/WindowFrame.h"
#include "audio/AudioEngine.h"
#include "program/Program.h"
#include "program/SetupSwitches.h"
#include "record/RecManager.h"
#include "text/TimeText.h"
#include "ui/TitleStrip.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDialog>
#include <QResizeEvent>

namespace corvala::app {

void MainWindow::connectSetup() {
    setup_ = new SetupPanel(*context_, *waveControls_, this);
    setup_->chooseListFont = [this] { chooseListFont(); };
    setup_->openRecManager = [this] {
        record::manageRecordings(*context_, context_->automix.mixInProgress);
    };
    setup_->gridsChanged = [this] {
        for (auto* grid : findChildren<QAbstractItemView*>())
            grid->viewport()->update();
    };
    connect(title_, &ui::TitleStrip::setupRequested, this,
            [this] { setup_->openAt(title_->setupIcon()->mapTo(this, QPoint(0, 0)).x()); });
    keys_ = new KeyOverview(this);
    keys_->askHints = [this] { askHints(); };
    connect(title_, &ui::TitleStrip::hintsRequested, this, [this] {
        if (keys_->isVisible()) return keys_->hide();
        const QWidget* icon = title_->helpIcon();
        keys_->openAt(icon->mapTo(this, QPoint(icon->width(), 0)).x());
    });
    connect(title_, &ui::TitleStrip::loadRequested, this, [this] {
        context_->loadText = text::fixedDecimals(context_->engine.cpu(), 2);
        refreshAll();
    });
}

void MainWindow::askHints() {
    const bool shown = context_->ui.ask("Do you want to see the hints to help you ?");
    program::setHints(*context_, shown);
    context_->clock.processEvents();
}

bool MainWindow::hintSuppressed(const QEvent* event) const {
    return event->type() == QEvent::ToolTip && !program::hintsShown(*context_);
}

void MainWindow::chooseListFont() {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, listFont(), this,
                                            "Choose a font for library and cue lists...");
    if (!chosen) return;
    context_->settings.listFontName = font.family().toStdString();
    adjustListFont();
}

QFont MainWindow::listFont() const {
    QFont font = QApplication::font();
    if (!context_->settings.listFontName.empty())
        font.setFamily(QString::fromStdString(context_->settings.listFontName));
    return font;
}

// The name stays as chosen; the size follows the width, so a wide window reads from afar.
void MainWindow::adjustListFont() {
    if (!listView_) return;
    const ListFont scaled = listFontFor(std::max(width(), kLayoutWidth));
    context_->settings.listFontSize = scaled.pointSize;
    QFont font = listFont();
    font.setPixelSize(scaled.pointSize);
    // An edge drag resizes on every mouse move; the grids are polished again only when their
    // font changes.
    if (font == shownListFont_) return;
    shownListFont_ = font;
    listView_->setListFont(font, scaled.rowHeight);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->oldSize().width() != width()) {
        adjustListFont();
        fitToWidth();
    }
    resize_->start(); // lays out once the size has stopped changing
}

} // namespace corvala::app
