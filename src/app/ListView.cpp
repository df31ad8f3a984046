/*
 * Puts the library and cue panels side by side in a splitter that shares width equally and never
 * collapses either side. It routes the library's copy requests (selected entries, all entries, or
 * a drop onto a cue row) into the shared program's cue list. After each copy it reloads or
 * refreshes whichever panels the change affects.
 */
#include "app/ListView.h"

#include "cue/view/CueActions.h"
#include "cue/view/CuePanel.h"
#include "library/view/LibraryPanel.h"
#include "program/Program.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTableView>

namespace corvala::app {

ListView::ListView(program::Program& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("Panellists");
    library_ = new library::LibraryPanel(context, this);
    cue_ = new cue::CuePanel(context, this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->setHandleWidth(10);
    split->addWidget(library_);
    split->addWidget(cue_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    // Copied entries go in at the currently selected cue row; the cue panel is then reloaded in
    // full, not merely refreshed, because its rows changed.
    library_->copyToCue = [this](const std::vector<library::LibraryEntry>& entries) {
        cue::copyFromLibrary(context_, entries, context_.cue.selectedCueRow);
        cue_->reload();
        library_->refresh();
    };
    library_->allToCue = [this] {
        cue::copyAllFromLibrary(context_);
        cue_->reload();
    };
    // A drop names the cue row it landed on, but the entries copied are the library's current
    // selection.
    cue_->libraryDropped = [this](int row) {
        cue::copyFromLibrary(context_, library_->selectedEntries(), row);
        library_->refresh();
    };
}

void ListView::refresh() {
    library_->refresh();
    cue_->refresh();
}

void ListView::startNewList() {
    library_->startNewList();
}

// This reaches every QTableView below this widget, including the grids inside both panels.
void ListView::setListFont(const QFont& font, int rowHeight) {
    for (QTableView* grid : findChildren<QTableView*>()) {
        grid->setFont(font);
        grid->horizontalHeader()->setFont(font);
        grid->verticalHeader()->setDefaultSectionSize(rowHeight);
        // A grid polished by its style sheet keeps its title row's old font until polished again.
        grid->setStyleSheet(grid->styleSheet());
    }
}

} // namespace corvala::app
