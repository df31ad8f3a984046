/*
 * Assembles the cue side: a command row of list buttons, an info bar and two target labels, the
 * cue grid beside the list-names grid, and a hidden floating panel for naming a new list. Commands
 * run a CueActions function and then reload, which rebuilds both models and redraws the selection
 * and the target colours. refresh is the cheaper update: it reloads only when a model reports
 * itself stale. Otherwise it compares the shown copies of header, selection, target, mixing colour
 * and info text with the state. showing_ marks selection changes the panel makes itself, so the
 * grid's current-row signal does not write them back.
 */
#include "cue/view/CuePanel.h"

#include "cue/CueEdits.h"
#include "cue/view/CueActions.h"
#include "cue/view/CueGrid.h"
#include "program/Program.h"
#include "ui/ColouredRows.h"
#include "ui/ElidedLabel.h"
#include "ui/GridStyle.h"
#include "ui/NamesGrid.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace corvala::cue {

namespace {

bool shiftHeld() {
    return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

const char* targetColour(int deck) {
    return deck == 2 ? ui::colours::kTarget2 : ui::colours::kTarget1;
}

QString labelStyle(const char* background, bool lit) {
    return QString("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: 3px;"
                   " padding: 2px 8px; font-weight: %4; }")
        .arg(lit ? background : "#15181d", lit ? "#ffffff" : "#59606b",
             lit ? background : "#262a31", lit ? "bold" : "normal");
}

} // namespace

CuePanel::CuePanel(program::Program& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("Panelcue");
    model_ = makeCueListModel(context.cue.list, this);
    namesModel_ = makeCueNamesModel(context.cue.catalog, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(makeCommands());
    auto* grids = new QHBoxLayout;
    grids->setSpacing(6);
    grid_ = new CueGrid(context, this);
    names_ = new ui::NamesGrid(this);
    setUpGrid();
    setUpNames();
    for (QTableView* grid : {static_cast<QTableView*>(grid_), static_cast<QTableView*>(names_)})
        ui::colourRows(*grid, [&context] { return context::gridColoursOn(context.settings); });
    grids->addWidget(grid_, 1);
    grids->addWidget(names_);
    layout->addLayout(grids, 1);
    newList_ = makeNewListPanel();
    // reload needs grid_, names_ and targets_ to exist, so it runs last.
    reload();
}

// The window's context may be gone before the grids are: nothing may write to it from here on.
CuePanel::~CuePanel() {
    // Cutting the selection model's connections to this panel keeps currentRowChanged from running
    // the lambda that writes selectedCueRow during teardown.
    grid_->selectionModel()->disconnect(this);
}

QWidget* CuePanel::makeCommands() {
    auto* commands = new QWidget(this);
    auto* row = new QHBoxLayout(commands);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto add = [&](const char* text, const char* hint, const char* name, auto action) {
        QPushButton* button = ui::commandButton(text, hint, commands);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
    };
    add("new", "New cue list", "lnewcue", [this] { openNewListPanel(); });
    // Commands that change the state go through run, which reloads afterwards; "new" only opens
    // the naming panel.
    add("del", "Delete cue list", "ldelcue", [this] { run(deleteSelectedCueList); });
    add("save", "Save cue list", "lsavecue", [this] { run(saveCue); });
    add("clear", "Clear cue list", "lclearcue", [this] { run(clearCue); });
    // "Mix <title> with <title>": two song titles, cut to the room the row leaves them.
    infoBar_ = new ui::ElidedLabel(commands);
    infoBar_->setObjectName("linfobar");
    infoBar_->setStyleSheet("color: #8a929e; padding-left: 8px;");
    row->addWidget(infoBar_, 1);
    for (int deck = 1; deck <= 2; ++deck) {
        targets_[deck - 1] = new QLabel(QString("Cue %1").arg(deck), commands);
        targets_[deck - 1]->setObjectName(QString("lcue%1target").arg(deck));
        row->addWidget(targets_[deck - 1]);
    }
    return commands;
}

QFrame* CuePanel::makeNewListPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName("Panelnewcue");
    panel->setStyleSheet("#Panelnewcue { background: #171a20; border: 1px solid #3a404b;"
                         " border-radius: 6px; }"
                         "QLineEdit { background: #0f1115; color: #e4e8ee; border: 1px solid"
                         " #2a2e36; padding: 2px 4px; }");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(8, 6, 8, 6);
    newName_ = new QLineEdit(panel);
    newName_->setObjectName("Editnewcue");
    newName_->setFixedWidth(150);
    connect(newName_, &QLineEdit::returnPressed, this, &CuePanel::confirmNewList);
    auto* ok = ui::commandButton("ok", {}, panel);
    auto* cancel = ui::commandButton("cancel", {}, panel);
    connect(ok, &QPushButton::clicked, this, &CuePanel::confirmNewList);
    connect(cancel, &QPushButton::clicked, panel, &QWidget::hide);
    layout->addWidget(newName_);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    panel->adjustSize();
    panel->hide();
    return panel;
}

void CuePanel::setUpGrid() {
    grid_->setObjectName("StringGridcue");
    grid_->setModel(model_);
    grid_->setColumnHidden(kCuePathColumn, true);
    // Indexed by CueColumn: index 0 is the hidden path column and is never read, and the loop
    // stops before the comment column, which keeps its default width.
    const int widths[] = {0, 80, 200, 130, 110, 72, 90, 44, 48};
    for (int column = kFromListColumn; column < kCueCommentColumn; ++column)
        grid_->setColumnWidth(column, widths[column]);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &CuePanel::sortEntries);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // View row 0 is entry 1; changes made while showSelection runs are skipped, so
                // only the user's moves write back.
                if (!showing_ && current.isValid()) context_.cue.selectedCueRow = current.row() + 1;
            });
    // Every grid action ends in a full reload, since moves, loads and removals can change both the
    // rows and the selection.
    grid_->changed = [this] { reload(); };
    grid_->libraryDropped = [this](int row) {
        if (libraryDropped) libraryDropped(row);
    };
}

void CuePanel::setUpNames() {
    names_->setObjectName("StringGridcuename");
    names_->setModel(namesModel_);
    names_->setFixedWidth(130);
    connect(names_, &QTableView::clicked, this, &CuePanel::openClickedList);
    connect(names_->horizontalHeader(), &QHeaderView::sectionClicked, this, &CuePanel::sortNames);
    names_->keyTaken = [this](const QKeyEvent& key) {
        // Delete without Ctrl deletes the open list through deleteSelectedCueList, which asks
        // first; other keys, Ctrl + Delete and an empty catalog answer false.
        if (key.key() != Qt::Key_Delete || (key.modifiers() & Qt::ControlModifier) ||
            context_.cue.catalog.names.empty())
            return false;
        run(deleteSelectedCueList);
        return true;
    };
}

void CuePanel::reload() {
    model_->reload();
    namesModel_->reload();
    // shownHeader_ keeps the title header now on screen, so refresh can tell when it changes.
    shownHeader_ = context_.cue.list.titleHeader;
    showSelection();
    showTarget();
}

void CuePanel::refresh() {
    const cue::CueState& cue = context_.cue;
    // A model that reports itself stale is rebuilt through reload, which redraws selection and
    // target as well, so nothing else is needed.
    if (model_->stale() || namesModel_->stale()) {
        reload();
        return;
    }
    if (shownHeader_ != cue.list.titleHeader) {
        shownHeader_ = cue.list.titleHeader;
        // A new title header alone does not need the rows rebuilt.
        model_->headerChanged();
    }
    // Only a change made elsewhere moves the selection; a key the DJ just pressed stays.
    if (shownCueRow_ != cue.selectedCueRow || shownCueListRow_ != cue.selectedCueListRow)
        showSelection();
    if (shownTarget_ != cue.cueTarget || shownRed_ != context_.automix.cueViewRed) showTarget();
    // The text is set only when it differs from context_.infoBar.
    if (infoBar_->text().toStdString() != context_.infoBar)
        infoBar_->setText(QString::fromStdString(context_.infoBar));
}

void CuePanel::showSelection() {
    const cue::CueState& cue = context_.cue;
    shownCueRow_ = cue.selectedCueRow;
    shownCueListRow_ = cue.selectedCueListRow;
    showing_ = true;
    // Rows out of range, such as 0 for none, clear both the selection and the current index
    // instead.
    if (cue.selectedCueRow >= 1 && cue.selectedCueRow <= model_->rowCount()) {
        grid_->selectRow(cue.selectedCueRow - 1);
        // Only up or down: the columns stay where the DJ scrolled them.
        const int across = grid_->horizontalScrollBar()->value();
        grid_->scrollTo(model_->index(cue.selectedCueRow - 1, kCueTitleColumn));
        grid_->horizontalScrollBar()->setValue(across);
    } else {
        grid_->clearSelection();
        grid_->setCurrentIndex({});
    }
    if (cue.selectedCueListRow >= 1 && cue.selectedCueListRow <= namesModel_->rowCount()) {
        names_->selectRow(cue.selectedCueListRow - 1);
        names_->scrollTo(namesModel_->index(cue.selectedCueListRow - 1, 0));
    } else {
        names_->clearSelection();
        names_->setCurrentIndex({});
    }
    showing_ = false;
}

// The target deck's colour on the selected entry, the grid's frame and its label; red over
// all of it while a crossfade runs.
void CuePanel::showTarget() {
    shownTarget_ = context_.cue.cueTarget;
    shownRed_ = context_.automix.cueViewRed;
    // The mixing colour replaces the target colour on the grid's frame and selected row; the
    // labels still show which deck is the target.
    const char* colour = shownRed_ ? ui::colours::kMixing : targetColour(shownTarget_);
    grid_->setStyleSheet(ui::gridStyleSheet(colour, colour));
    for (int deck = 1; deck <= 2; ++deck)
        targets_[deck - 1]->setStyleSheet(labelStyle(targetColour(deck), deck == shownTarget_));
}

// Takes a plain function so the command buttons and the names grid's Delete key share one path:
// act on the state, then reload.
void CuePanel::run(void (*action)(program::Program&)) {
    action(context_);
    reload();
}

void CuePanel::sortEntries(int column) {
    // Shift is read from the application when the signal arrives, since sectionClicked carries no
    // modifiers.
    if (shiftHeld()) return;
    model_->sortByColumn(column, entriesOrder_.next());
    // A sort is one of the edits without a save of its own, so noteCueEdited schedules the write.
    noteCueEdited(context_);
    // selectedCueRow is a row number, so after the sort the highlight stays on the same row, not
    // on the same entry.
    showSelection();
}

void CuePanel::sortNames(int) {
    if (shiftHeld()) return;
    // sortCueListNames moves selectedCueListRow to the open list's new position before the reload
    // shows it.
    sortCueListNames(context_, namesOrder_.next());
    reload();
}

void CuePanel::openClickedList(const QModelIndex& index) {
    if (!index.isValid()) return;
    // The view's row is 0-based and the catalog's 1-based; selectCueList writes the old list's
    // waiting edits before it opens the new one.
    selectCueList(context_, index.row() + 1);
    reload();
    // Focus moves to the entries so the keys act on the list just opened.
    grid_->setFocus();
}

void CuePanel::openNewListPanel() {
    // No new list while a crossfade runs; createNamedCueList refuses then too.
    if (context_.automix.mixInProgress) return;
    // The field starts with the name newCueListName gives and is fully selected, so typing
    // replaces it.
    newName_->setText(QString::fromStdString(newCueListName(context_.cue.catalog)));
    // The floating panel sits at this panel's right edge, 30 pixels down, over the grids.
    newList_->move(width() - newList_->width(), 30);
    newList_->show();
    newList_->raise();
    newName_->selectAll();
    newName_->setFocus();
}

void CuePanel::confirmNewList() {
    const std::string name = newName_->text().toStdString();
    // A name that listNameFrom reduces to nothing is ignored, and the panel stays open.
    if (context_.automix.mixInProgress || library::listNameFrom(name).empty()) return;
    // With the crossfade already ruled out, false here means createCueList did not create the
    // list, and it is reported as a name already taken.
    if (!createNamedCueList(context_, name)) {
        context_.warn("Cue list " + name + " already exists...");
        return;
    }
    newList_->hide();
    reload();
    names_->scrollToBottom();
}

} // namespace corvala::cue
